#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quillary-cli sync against a hostile or broken server on loopback (tests/support/
# hostile_dav_server.py), each shape under 512 MiB of address space: a clean refusal or a run
# that ends well, never an abort; an address that holds a password is refused without a trace of
# it; and a run holding a password cannot be read or dumped by another process.
# Usage: cli_hostile_server_test.sh QUILLARY_CLI QUILLARY_CLI_QT
set -u
cli=$1
companion=$2
here=$(cd "$(dirname "$0")" && pwd)
server=$here/../support/hostile_dav_server.py
scratch=$(mktemp -d)
chmod 755 "$scratch"
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    [ -n "${cli_pid:-}" ] && kill -9 "$cli_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

fresh_data() { # folder
    rm -rf "$1"
    mkdir -p "$1"
    printf '{Params}\r\n{0 11 }My Contacts~~~~~~1\r\n{1 0 }Synced~~~~~~2\r\n{Fold}0\r\n' >"$1/zelk.dat"
}

start_server() { # mode size [options]
    coproc SERVER { exec python3 "$server" "$@" --lifetime 300 2>>"$scratch/server.log"; }
    server_pid=$SERVER_PID
    local line
    read -r line <&"${SERVER[0]}"
    port=${line#PORT=}
    url=http://127.0.0.1:$port/dav/book/
}

stop_server() {
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=
}

sync_once() { # home [more options]
    local home=$1
    shift
    QUILLARY_HOME=$home timeout 120 "$cli" sync --data "$home/zelk.dat" --url "$url" --node "My Contacts/Synced" "$@"
}

# --- 1. Each hostile shape under 512 MiB: refused by name, or taken; never an abort --------------
check_shape() { # mode size expected-status expected-text
    local home=$scratch/$1
    fresh_data "$home"
    start_server "$1" --size "$2"
    if [ "$1" = truncate ]; then
        sync_once "$home" >/dev/null 2>&1 || fail "$1: the first run, which learns the token, failed"
    fi
    (
        ulimit -v 524288
        sync_once "$home" >"$home/out" 2>&1
    )
    local status=$?
    stop_server
    [ "$status" = "$3" ] || fail "$1: exit status $status, not $3: $(tail -c 400 "$home/out")"
    grep -qF -- "$4" "$home/out" || fail "$1: the run does not say \"$4\": $(tail -c 400 "$home/out")"
    ! grep -q "bad_alloc\|terminate called" "$home/out" || fail "$1: the run ran out of memory"
    local state_size
    state_size=$(cat "$home"/zelk.dat.sync/*.state 2>/dev/null | wc -c)
    [ "$state_size" -lt 65536 ] || fail "$1: the sync state holds $state_size bytes"
}

check_shape amplified 20000 1 "holds more than 4096 elements"
check_shape huge-listing 200 0 "server: 0 new, 0 changed, 0 deleted"
check_shape huge-photo 200 0 "not taken from the server: Pat Photo (larger than 4 MiB)"
check_shape tiny-lines 5 0 "not taken from the server: Tiny Lines (larger than 4 MiB)"
check_shape many-lines 200000 0 "not taken from the server: Tiny Lines (more than 1024 lines)"
check_shape deep 100000 1 "nested more than 64 deep"
check_shape truncate 20000 0 "server: 0 new, 0 changed, 0 deleted"

# --- 2. A password written into the address is refused and left nowhere --------------------------
home=$scratch/password
fresh_data "$home"
url="http://ann:s3cr3t-in-url@127.0.0.1:9/dav/book/"
PW=secret sync_once "$home" --password-env PW >"$home/out" 2>&1
status=$?
[ "$status" = 2 ] || fail "an address with a password: exit status $status, not 2"
grep -q -- "--user" "$home/out" && grep -q -- "--password-env" "$home/out" ||
    fail "the refusal does not name --user and --password-env: $(cat "$home/out")"
! grep -rq "s3cr3t-in-url" "$home" || fail "the password of the address reached a file or the screen"

# A user name alone is taken from the address, which is kept without it.
start_server plain --size 2
home=$scratch/user
fresh_data "$home"
url="http://ann@127.0.0.1:$port/dav/book/"
PW=secret sync_once "$home" --password-env PW >"$home/out" 2>&1 || fail "an address with a user name: $(cat "$home/out")"
grep -q "here: 2 new" "$home/out" || fail "an address with a user name took no cards: $(cat "$home/out")"
! grep -rqa "ann@" "$home/zelk.dat.sync" || fail "the state keeps the user name in the address"
stop_server

# --- 3. A run holding a password is marked so that no dump carries it ------------------------------
# Another user than root, whose access to a process's memory is not checked. The process's
# /proc files belong to root once it is no longer dumpable.
home=$scratch/dump
fresh_data "$home"
mkdir -m 755 "$scratch/bin"
cp "$cli" "$companion" "$scratch/bin/"
chmod 755 "$scratch/bin/"*
run_as=()
if [ "$(id -u)" = 0 ]; then
    chown -R 65534:65534 "$home"
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
start_server trickle --interval 30
PW=dumped-secret QUILLARY_HOME=$home "${run_as[@]}" "$scratch/bin/$(basename "$cli")" sync --data "$home/zelk.dat" \
    --url "$url" --node "My Contacts/Synced" --user ann --password-env PW >/dev/null 2>&1 &
cli_pid=$!
for _ in $(seq 50); do
    grep -q "quillary-cli-qt" "/proc/$cli_pid/comm" 2>/dev/null && break
    sleep 0.1
done
sleep 0.5
[ -e "/proc/$cli_pid" ] || fail "the run holding a password ended before it could be looked at"
[ "$(stat -c %u "/proc/$cli_pid/environ" 2>/dev/null)" = 0 ] ||
    fail "the run holding a password can be dumped (its /proc files belong to uid $(stat -c %u "/proc/$cli_pid/environ"))"
kill -9 "$cli_pid"
wait "$cli_pid" 2>/dev/null
cli_pid=
stop_server

[ "$failures" -eq 0 ] && echo "all hostile-server checks passed"
exit "$((failures > 0))"
