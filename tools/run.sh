#!/usr/bin/env bash
# Builds the app and runs it: in a window when DISPLAY is set, otherwise headless
# with a short script that writes a snapshot and prints the screen's outline.
# Arguments go to zantor; without --service a local sample service is started.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"

tools/setup.sh
source tools/compiler-cache.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZANTOR_BENCH=OFF -DBUILD_TESTING=OFF \
    "${compiler_cache[@]}" >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}"

args=("$@")
has_service=0
has_chat=0
has_home=0
for arg in "${args[@]}"; do
    case "$arg" in
        --service | --service=*) has_service=1 ;;
        --chat | --chat=*) has_chat=1 ;;
        --home | --home=*) has_home=1 ;;
    esac
done

service_pid=""
chat_pid=""
cleanup() {
    if [ -n "$service_pid" ]; then
        kill "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
    fi
    if [ -n "$chat_pid" ]; then
        kill "$chat_pid" 2>/dev/null || true
        wait "$chat_pid" 2>/dev/null || true
    fi
    if [ -n "${port_file:-}" ]; then
        rm -f "$port_file"
    fi
}
trap cleanup EXIT

mkdir -p out
if [ "$has_service" -eq 0 ]; then
    port_file="$(mktemp)"
    # Its request log goes to a file so that it does not mix with the app's output.
    build/zantor-sample-service --port 0 --print-port >"$port_file" 2>out/sample-service.log &
    service_pid=$!
    port=""
    for _ in $(seq 1 100); do
        port="$(head -n 1 "$port_file" | tr -dc '0-9')"
        [ -n "$port" ] && break
        if ! kill -0 "$service_pid" 2>/dev/null; then
            echo "the sample service did not start; see out/sample-service.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    if [ -z "$port" ]; then
        echo "the sample service printed no port" >&2
        exit 1
    fi
    args=(--service "http://127.0.0.1:$port" "${args[@]}")
fi

# A private chat server with the sample service's members: 1001, 1002 and the
# friends of its friend list (to 1013), each with the secret "sample-secret-<id>".
if [ "$has_chat" -eq 0 ]; then
    chat_dir="$repo/out/chat-server"
    mkdir -p "$chat_dir"
    chat_port=""
    for _ in $(seq 1 50); do
        candidate=$((20000 + RANDOM % 20000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
            chat_port=$candidate
            break
        fi
    done
    accounts=()
    for id in $(seq 1001 1013); do accounts+=("$id:sample-secret-$id"); done
    tools/chat-server.sh "$chat_dir" "$chat_port" zantor.local "${accounts[@]}" &
    chat_pid=$!
    for _ in $(seq 1 200); do
        (exec 3<>"/dev/tcp/127.0.0.1/$chat_port") 2>/dev/null && break
        if ! kill -0 "$chat_pid" 2>/dev/null; then
            echo "the chat server did not start; see $chat_dir/prosody.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    args=(--chat "127.0.0.1:$chat_port" "${args[@]}")
    # Once per server folder: a friend's message to 1001 and a discussion of three,
    # kept for 1001 until he signs in, so that "会话" has names and portraits.
    if [ ! -e "$chat_dir/seeded" ]; then
        peer=(build/zantor-chat-peer --chat "127.0.0.1:$chat_port")
        ZANTOR_CHAT_TOKEN=1002:sample-secret-1002 "${peer[@]}" send 1001 "今晚开黑吗?" &&
            discussion=$(ZANTOR_CHAT_TOKEN=1003:sample-secret-1003 "${peer[@]}" \
                create-discussion "老猫,阿狸" 1001 1004) &&
            ZANTOR_CHAT_TOKEN=1003:sample-secret-1003 "${peer[@]}" \
                send-discussion "$discussion" "周末约训练,都来!" &&
            touch "$chat_dir/seeded" ||
            echo "the sample chats were not sent" >&2
    fi
fi

if [ -n "${DISPLAY:-}" ]; then
    build/zantor "${args[@]}"
    exit $?
fi

# The first launch on a new home folder shows the guide pages; the second one the home
# tab. The default home keeps the build's version once the app ran, so these two
# launches share a home of their own, made anew for each run.
if [ "$has_home" -eq 0 ] && [ -z "${ZANTOR_HOME:-}" ]; then
    rm -rf out/app-home
    args=(--home "$repo/out/app-home" "${args[@]}")
fi
script="$(mktemp)"
status=0
printf 'settle\nshot out/launch.png\n' >"$script"
build/zantor --headless --script "$script" "${args[@]}" || status=$?
if [ "$status" -eq 0 ]; then
    printf 'settle\nshot out/home.png\ndump\n' >"$script"
    build/zantor --headless --script "$script" "${args[@]}" || status=$?
fi
rm -f "$script"
if [ "$status" -eq 0 ]; then
    echo "snapshots: $repo/out/launch.png (first launch) and $repo/out/home.png"
fi
exit "$status"
