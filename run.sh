#!/usr/bin/env bash
# Installs what is missing, builds the Release configuration, starts the
# practice server and the practice web service on free ports, points the
# client at both and starts the client; both stop when the client exits.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAL_BUILD_TESTS=OFF -DTAL_BUILD_BENCH=OFF > /dev/null
# Only what a player runs: the client, the practice server and the sample-data tools.
cmake --build build --target talvenor practice-server practice-web sampletool dvxtool
# Sample data made by our own tools: the client opens data.dvx in its folder
# and reads the feature tables below System/. A rebuilt sampletool may write
# other data, so the pack is made anew whenever the tool is newer than it.
if [ ! -f build/sample/data.dvx ] || [ build/tools/sampletool -nt build/sample/data.dvx ]; then
  rm -rf build/sample-src build/sample/System
  mkdir -p build/sample
  build/tools/sampletool build/sample-src build/sample
  build/tools/dvxtool pack build/sample/data.dvx.new build/sample-src > /dev/null
  mv build/sample/data.dvx.new build/sample/data.dvx
fi
# The practice account; TAL_PRACTICE_ACCOUNT=name:password chooses another.
account="${TAL_PRACTICE_ACCOUNT:-wayfarer:lantern7}"
practice=build/practice
mkdir -p "$practice"
rm -f "$practice/port" "$practice/token"
# TAL_TOKEN_LOGIN=1: the client logs in at once through a one-time launcher
# token, as a launcher would; otherwise the player types the account.
token_args=()
if [ "${TAL_TOKEN_LOGIN:-0}" = 1 ]; then
  token_args=(--launch-token "${account%%:*}:$practice/token")
fi
# The account reaches the server through its environment, which other users
# cannot read (unlike its arguments); the client does not inherit it.
unset TAL_PRACTICE_ACCOUNT
# The practice web service (127.0.0.1 only) keeps its files under
# build/practice-web/data and checks each request's token against the one
# the practice server wrote for the account at its last login.
web=build/practice-web
mkdir -p "$web/data" "$web/tokens"
chmod 700 "$web/tokens"
rm -f "$web/port"
TAL_PRACTICE_SECRET="$account" build/tools/practice-server --store "$practice/accounts.txt" \
  --port-file "$practice/port" --add-account-env TAL_PRACTICE_SECRET --web-tokens "$web/tokens" "${token_args[@]}" &
server=$!
build/tools/practice-web --data "$web/data" --tokens "$web/tokens" --port-file "$web/port" > /dev/null &
webservice=$!
trap 'kill "$server" "$webservice" 2>/dev/null; wait "$server" "$webservice" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$practice/port" ] && break
  kill -0 "$server" 2>/dev/null || { echo "the practice server did not start" >&2; exit 1; }
  sleep 0.1
done
port="$(cat "$practice/port")"
for _ in $(seq 100); do
  [ -s "$web/port" ] && break
  kill -0 "$webservice" 2>/dev/null || { echo "the practice web service did not start" >&2; exit 1; }
  sleep 0.1
done
webport="$(cat "$web/port")"
# The start-up configuration the client reads first, pointing at the server.
mkdir -p build/sample/data
cat > build/sample/data/clientinfo.xml <<XML
<clientinfo><servicetype>america</servicetype><servertype>primary</servertype><webservice><first>http://127.0.0.1:$webport</first><second>http://127.0.0.1:$webport</second><local>http://127.0.0.1:$webport</local></webservice><connection><address>127.0.0.1</address><port>$port</port><version>1</version></connection></clientinfo>
XML
# The data scripts' web addresses (their paths come with the sample data).
mkdir -p "build/sample/data/LuaFiles514/Lua Files/WebService"
printf 'WebServiceBase = "http://127.0.0.1:%s"\n' "$webport" > "build/sample/data/LuaFiles514/Lua Files/WebService/WebServiceBase.lua"
launch=()
if [ "${TAL_TOKEN_LOGIN:-0}" = 1 ]; then
  for _ in $(seq 100); do
    [ -s "$practice/token" ] && break
    sleep 0.1
  done
  token="$(cat "$practice/token")"
  rm -f "$practice/token"
  launch=(-t:"$token" "${account%%:*}" x)
fi
# TAL_SHOW_TERMS=1: the client finds terms of use beside its folder and asks
# for agreement before the login window; otherwise there are none.
if [ "${TAL_SHOW_TERMS:-0}" = 1 ]; then
  printf '%s\n' "Practice terms of the Talvenor test grounds." "" \
    "1. The practice server keeps no secrets: play with made-up names." \
    "2. Be kind in the chat; the lanterns see everything." \
    "3. Worlds here are reset without notice." > build/licence.txt
else
  rm -f build/licence.txt
fi
cd build/sample
# The launch word "1tal1" starts the client by hand; other words given to
# run.sh follow.
../src/talvenor 1tal1 "${launch[@]}" "$@"
