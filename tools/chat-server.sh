#!/usr/bin/env bash
# Runs a private prosody chat server for the app on loopback, in the foreground.
#   tools/chat-server.sh DIR PORT DOMAIN [USER:SECRET ...]
# DIR receives the generated configuration, the data and the log. Accounts are
# registered before the start. The process becomes prosody (exec), so the caller
# stops it by its process id.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 DIR PORT DOMAIN [USER:SECRET ...]" >&2; exit 2; }
dir=$(cd "$1" && pwd)
port=$2
domain=$3
shift 3
case $port in ''|*[!0-9]*) echo "bad port: $port" >&2; exit 2 ;; esac
case $domain in ''|*[!a-z0-9.-]*) echo "bad domain: $domain" >&2; exit 2 ;; esac
mkdir -p "$dir/data" "$dir/certs"
chmod 700 "$dir/data"
config="$dir/prosody.cfg.lua"
# A certificate for the domain in DIR/certs (DOMAIN.crt and DOMAIN.key): the
# server offers TLS with it.
tls=""
[ -f "$dir/certs/$domain.crt" ] && tls=', "tls"'
cat > "$config" <<CFG
daemonize = false
run_as_root = true
pidfile = "$dir/prosody.pid"
data_path = "$dir/data"
certificates = "$dir/certs"
log = { info = "$dir/prosody.log" }
admin_socket = "$dir/admin.sock"
interfaces = { "127.0.0.1" }
c2s_interfaces = { "127.0.0.1" }
c2s_ports = { $port }
c2s_direct_tls_ports = { }
legacy_ssl_ports = { }
s2s_ports = { }
http_ports = { }
https_ports = { }
component_ports = { }
modules_enabled = { "roster", "saslauth", "disco", "blocklist", "ping", "presence", "mam"$tls }
modules_disabled = { "s2s", "http", "admin_shell", "admin_socket", "offline" }
authentication = "internal_hashed"
storage = "internal"
-- Loopback only: the kit signs in without TLS only to a server on 127.0.0.1.
c2s_require_encryption = false
allow_unencrypted_plain_auth = true
limits = { c2s = { rate = "10mb/s"; burst = "4mb" } }
-- Every chat message is archived for both sides (XEP-0313): the app reads what it
-- missed from there on each sign-in, a new device all the archive keeps. No
-- offline storage: mod_mam takes a message for a member with no session once it
-- is archived, so nothing is kept twice, and the archive expires and is bounded
-- per member, where offline storage would grow for as long as he reads only
-- the archive (the server then never hands it over).
default_archive_policy = true
archive_expires_after = "1w"
max_archive_query_results = 500
storage_archive_item_limit = 100000
VirtualHost "$domain"
-- A discussion is a members-only room: the room takes a text only from a member,
-- passes it on to the members in it and keeps it in its own archive
-- (mod_muc_mam), from which every member catches up, whoever has left since.
Component "conference.$domain" "muc"
  modules_enabled = { "muc_mam" }
  muc_log_all_rooms = true
  muc_log_presences = false
  muc_log_expires_after = "1w"
  restrict_room_creation = "local"
  muc_room_default_persistent = true
  muc_room_default_public = false
  muc_room_default_members_only = true
  muc_room_default_history_length = 0
  max_history_messages = 0
CFG
pids=()
for account in "$@"; do
  user=${account%%:*}
  secret=${account#*:}
  prosodyctl --config "$config" register "$user" "$domain" "$secret" >>"$dir/register.log" 2>&1 &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
exec prosody --config "$config" -F >>"$dir/prosody.out" 2>&1
