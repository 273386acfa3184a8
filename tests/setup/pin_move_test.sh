#!/bin/sh
# The melonDS pin moved by its one command, against a registry on 127.0.0.1 that publishes a
# version of the package made from the installed core: the pin takes the version, the registry's
# integrity and the new archive's digest, and finds the same WebAssembly and frame record; the
# fetch then installs that version as pinned. A version whose archive holds no core is refused and
# leaves the pin as it was.
#   pin_move_test.sh TOP NODE MELONDS_DIR ROM
set -eu
top=$1 node=$2 core=$3 rom=$4
work=$(mktemp -d)
server=
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/tree/tools"
cp -R "$top/tools/machine" "$top/tools/facts" "$top/tools/setup" "$work/tree/tools/"
pin="$work/tree/tools/machine/melonds-pin.mjs"
eval "$("$node" "$top/tools/machine/pin.mjs" shell)"

# package VERSION FILE...: a tarball of the package at VERSION, its archive holding FILEs of the
# installed core.
package() {
    version=$1
    shift
    rm -rf "$work/package" && mkdir -p "$work/package"
    printf '{"name": "%s", "version": "%s"}\n' "$melonds_package" "$version" >"$work/package/package.json"
    (cd "$core/core" && 7z a "$work/package/melonds-wasm.data" "$@" >/dev/null)
    tar czf "$work/registry/$version.tgz" -C "$work" package
}
mkdir "$work/registry"
package 4.2.4 melonds_libretro.js melonds_libretro.wasm license.txt
package 4.2.5 license.txt

# The registry: the package's document, naming each tarball with its integrity, and the tarballs.
port_file="$work/port"
python3 - "$work/registry" "$melonds_package" "$port_file" <<'PY' &
import base64, hashlib, http.server, json, os, sys
folder, name, port_file = sys.argv[1:]
class Registry(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        port = self.server.server_address[1]
        if self.path.endswith(".tgz"):
            body = open(os.path.join(folder, os.path.basename(self.path)), "rb").read()
        else:
            versions = {}
            for tgz in os.listdir(folder):
                data = open(os.path.join(folder, tgz), "rb").read()
                version = tgz[:-4]
                versions[version] = {"name": name, "version": version, "dist": {
                    "tarball": f"http://127.0.0.1:{port}/{tgz}",
                    "integrity": "sha512-" + base64.b64encode(hashlib.sha512(data).digest()).decode(),
                    "shasum": hashlib.sha1(data).hexdigest()}}
            body = json.dumps({"name": name, "versions": versions,
                               "dist-tags": {"latest": max(versions)}}).encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
server = http.server.HTTPServer(("127.0.0.1", 0), Registry)
with open(port_file + ".partial", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".partial", port_file)
server.serve_forever()
PY
server=$!
waited=0
while [ ! -s "$port_file" ]; do
    kill -0 "$server" 2>/dev/null || fail "the registry did not start"
    [ $waited -lt 600 ] || fail "the registry gave no port in a minute"
    sleep 0.1
    waited=$((waited + 1))
done
export npm_config_registry="http://127.0.0.1:$(cat "$port_file")/" npm_config_fetch_retries=0 \
    npm_config_cache="$work/cache"

"$node" "$work/tree/tools/machine/pin.mjs" move 4.2.4 "$rom" >"$work/said" 2>&1 ||
    fail "moving the pin to 4.2.4: $(cat "$work/said")"
eval "$("$node" "$work/tree/tools/machine/pin.mjs" shell)"
integrity="sha512-$(openssl dgst -sha512 -binary "$work/registry/4.2.4.tgz" | base64 -w0)"
[ "$melonds_version" = 4.2.4 ] || fail "the moved pin names version $melonds_version"
[ "$melonds_integrity" = "$integrity" ] || fail "the moved pin's integrity is not the registry's"
tar xzf "$work/registry/4.2.4.tgz" -C "$work" package/melonds-wasm.data
[ "$melonds_data_sha256" = "$(sha256sum "$work/package/melonds-wasm.data" | cut -d' ' -f1)" ] ||
    fail "the moved pin's archive digest is not the archive's"
[ "$melonds_core_wasm_sha256" = "$(sha256sum "$core/core/melonds_libretro.wasm" | cut -d' ' -f1)" ] ||
    fail "the moved pin's WebAssembly digest is not the core's"
grep -q "frame record's shape: $melonds_frame_record" "$work/said" || fail "the move said: $(cat "$work/said")"
for checked in "publishes $melonds_package@4.2.4 with the integrity $integrity" "fetched, has that integrity"; do
    grep -q -F "$checked" "$work/said" || fail "the move did not say '$checked': $(cat "$work/said")"
done
sh "$work/tree/tools/machine/fetch.sh" "$work/installed" >"$work/log" 2>&1 ||
    fail "fetching the moved pin: $(cat "$work/log")"
cmp -s "$work/installed/core/melonds_libretro.wasm" "$core/core/melonds_libretro.wasm" ||
    fail "the fetch of the moved pin installed another core"

cp "$pin" "$work/before"
if "$node" "$work/tree/tools/machine/pin.mjs" move 4.2.5 "$rom" >"$work/said" 2>&1; then
    fail "a version with no core in its archive was pinned"
fi
grep -q "melonds-wasm.data holds no melonds_libretro.js" "$work/said" || fail "the refusal said: $(cat "$work/said")"
cmp -s "$pin" "$work/before" || fail "a refused move changed the pin"
echo "the pin moved to a version the registry on 127.0.0.1 publishes, checked at each step and fetched as pinned; a version with no core refused"
