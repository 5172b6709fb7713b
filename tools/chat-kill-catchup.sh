#!/usr/bin/env bash
# While member 1001 is away, 1002 makes a discussion with 1001, 1003, 1004 and
# 1005 and writes 300 messages to it between 300 to 1001. 1001's app is then
# killed eight times, each 0.15-0.6 s after it connected to the chat server, and
# runs once more: it must have stored all 600 once, each conversation in the
# order its messages were sent (the discussion's come from its room's archive,
# the private ones from 1001's own).
#   tools/chat-kill-catchup.sh [BUILD_DIR]      (default: build)
# Everything goes to out/chat-kill-catchup/; exits 0 when the check holds.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
build=${1:-build}
out=out/chat-kill-catchup
count=300
rm -rf "$out"
mkdir -p "$out/chat-server"

pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

free_port() {
    local candidate
    for _ in $(seq 1 50); do
        candidate=$((20000 + RANDOM % 20000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
            echo "$candidate"
            return
        fi
    done
    return 1
}

# Waits up to $1 seconds for the command after it to hold.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.01
    done
}

"$build/zantor-sample-service" --port 0 --print-port >"$out/service-port" 2>"$out/sample-service.log" &
pids+=($!)
wait_until 10 grep -q '[0-9]' "$out/service-port"
service_port=$(head -n 1 "$out/service-port" | tr -dc '0-9')

chat_port=$(free_port)
accounts=()
for id in 1001 1002 1003 1004 1005; do accounts+=("$id:sample-secret-$id"); done
tools/chat-server.sh "$out/chat-server" "$chat_port" zantor.local "${accounts[@]}" &
pids+=($!)
wait_until 30 bash -c "(exec 3<>/dev/tcp/127.0.0.1/$chat_port) 2>/dev/null"

home="$out/home-1001"
app=("$build/zantor" --headless --service "http://127.0.0.1:$service_port"
    --chat "127.0.0.1:$chat_port" --home "$home")

# 1001 signs in once on this device (his store takes its place in the archive),
# then is away.
cat >"$out/sign-in.txt" <<'SCRIPT'
settle
tap 进入应用
settle
tap 我的
tap 点击登录或注册
settle
focus 请输入账号(手机号码)
type 13800138000
focus 请输入密码(6-11位的字母和数字)
type 123456
tap 登录
settle
sleep 3
SCRIPT
"${app[@]}" --script "$out/sign-in.txt" >"$out/sign-in.log" 2>&1

export ZANTOR_CHAT_TOKEN=1002:sample-secret-1002
peer=("$build/zantor-chat-peer" --chat "127.0.0.1:$chat_port")
discussion=$("${peer[@]}" create-discussion "老猫,阿狸,大熊" 1001 1003 1004 1005)
: >"$out/sent.txt"
for i in $(seq -f '%03g' 1 "$count"); do
    printf 'discussion:%s\td%s\n1001\tp%s\n' "$discussion" "$i" "$i" >>"$out/lines.txt"
done
# Each conversation in the order sent: the discussion's, then the private ones.
for kind in d p; do seq -f "$kind%03g" 1 "$count" >>"$out/sent.txt"; done
"${peer[@]}" send-lines <"$out/lines.txt"
unset ZANTOR_CHAT_TOKEN

# The app's connection to the chat server (signing in on loopback takes a few ms).
connected() { ss -Htnp state established "( dport = :$chat_port )" | grep -q "pid=$1,"; }
echo 'sleep 30' >"$out/wait.txt"
for round in $(seq 1 8); do
    "${app[@]}" --script "$out/wait.txt" >"$out/launch-$round.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    wait_until 20 connected "$pid"
    delay=$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.15 + (r % 451) / 1000 }')
    sleep "$delay"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    echo "launch $round killed $delay s after it connected"
done

echo 'sleep 15' >"$out/run.txt"
"${app[@]}" --script "$out/run.txt" >"$out/last-launch.log" 2>&1
sqlite3 "$home/Library/ImKit/1001.sqlite" \
    "SELECT text FROM messages WHERE sender = '1002' ORDER BY type DESC, id" >"$out/stored.txt"
stored=$(wc -l <"$out/stored.txt")
unique=$(sort -u "$out/stored.txt" | wc -l)
expected=$((2 * count))
if cmp -s "$out/sent.txt" "$out/stored.txt"; then
    echo "stored $stored of $expected, once each, each conversation in order"
    exit 0
fi
echo "stored $stored of $expected ($unique different); not as sent, see $out/stored.txt" >&2
exit 1
