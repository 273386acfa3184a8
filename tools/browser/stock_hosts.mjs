// The static hosts the page is offered to, each as it comes, with its own settings: Python's
// http.server, busybox httpd and Debian's nginx with Debian's own nginx.conf and mime.types (from
// the package, unpacked into the build by tools/setup/debian-fetch.sh, never installed as a
// service). Each serves the site at its root and under /demo/, on a free port of 127.0.0.1, as a
// child of the test, until stop().
import fs from 'node:fs';
import path from 'node:path';
import { freePort, startServer } from './browsers.mjs';

// Debian's nginx.conf as the package ships it, with only what a user's own process must change:
// no user to switch to, its pid, logs and temporary files in the test's folder, no modules, and
// the one site in place of sites-enabled/.
function nginxConfig(root, work, site, port) {
  const shipped = fs.readFileSync(path.join(root, 'etc/nginx/nginx.conf'), 'utf8');
  const temp = ['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi']
    .map((t) => `\t${t}_temp_path ${work}/${t};`).join('\n');
  const server = `\tserver {\n\t\tlisten 127.0.0.1:${port};\n\t\troot ${site};\n` +
    '\t\tindex index.html;\n\t\tlocation / { try_files $uri $uri/ =404; }\n' +
    `\t\tlocation /demo/ { alias ${site}/; }\n\t}`;
  // As root, nginx's workers would become www-data (or nobody), who may not read a site under
  // root's home: they stay the user that runs the test.
  const user = process.getuid?.() === 0 ? 'user root root;' : '';
  const config = shipped
    .replace(/^\s*#.*$/gm, '')
    .replace(/^user .*$/m, user)
    .replace(/^pid .*$/m, `pid ${work}/nginx.pid;`)
    .replace(/^error_log .*$/m, `error_log ${work}/error.log;`)
    .replace(/^include \/etc\/nginx\/modules-enabled\/.*$/m, '')
    .replace(/include \/etc\/nginx\/mime\.types;/, `include ${root}/etc/nginx/mime.types;`)
    .replace(/access_log .*;/, `access_log ${work}/access.log;`)
    .replace(/include \/etc\/nginx\/conf\.d\/\*\.conf;/, temp)
    .replace(/include \/etc\/nginx\/sites-enabled\/\*;/, server);
  const left = config.match(/\s(\/etc\/nginx|\/var\/log|\/run)\//);
  if (left) throw new Error(`nginx.conf still names ${left[1]}/: the package changed`);
  const file = path.join(work, 'nginx.conf');
  fs.writeFileSync(file, config);
  return file;
}

// The hosts this machine has, by name; nginxRoot is where the nginx package was unpacked.
export function stockHosts(nginxRoot) {
  const hosts = {
    'python3 -m http.server': (dir, port) => ['python3',
      ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir]],
    'busybox httpd': (dir, port) => ['busybox', ['httpd', '-f', '-p', `127.0.0.1:${port}`, '-h', dir]],
  };
  const nginx = path.join(nginxRoot, 'usr/sbin/nginx');
  if (fs.existsSync(nginx)) {
    hosts["Debian's nginx"] = (dir, port, site, work) =>
      [nginx, ['-e', `${work}/error.log`, '-p', work, '-c', nginxConfig(nginxRoot, work, site, port),
               '-g', 'daemon off;']];
  }
  return hosts;
}

// The site served by the host named; url() gives the page at the root or under /demo/.
export async function serveStock(hosts, name, site, work) {
  // The site at the root of a folder of its own, with the sub-path as a link in it back to the
  // site (nginx takes it through an alias instead); the host's own files beside.
  const tree = fs.mkdtempSync(path.join(work, 'site-'));
  fs.cpSync(site, tree, { recursive: true });
  fs.symlinkSync(site, path.join(tree, 'demo'));
  const own = fs.mkdtempSync(path.join(work, 'host-'));
  const port = await freePort();
  const [command, args] = hosts[name](tree, port, site, own);
  const base = `http://127.0.0.1:${port}/`;
  let server;
  try {
    server = await startServer(command, args, base, { name });
  } catch (e) {
    let errors = '';
    try {
      errors = fs.readFileSync(path.join(own, 'error.log'), 'utf8').slice(-2000);
    } catch {}
    throw new Error(`${e.message}${errors ? `\n${errors}` : ''}`);
  }
  return { url: (sub) => base + (sub ? 'demo/' : ''), ...server };
}
