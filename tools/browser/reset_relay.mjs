// A relay in front of a server, as a link that fails: on 127.0.0.1, it passes every connection
// through to the server at 10 Mbit/s down (over all of them together, from the first), until
// `limit` bytes have gone down; then it resets every connection (or, silent, leaves each open and
// sends nothing more, as a link whose reset a browser never sees) and resets each new one at
// once, as a connection lost mid-load, until up() lets them through again.
import net from 'node:net';
import { freePort } from './browsers.mjs';

const BYTES_A_SECOND = 10e6 / 8;

export async function resetRelay(serverPort, limit, { silent = false } = {}) {
  let down = 0, broken = false, start = null;
  const open = new Set();
  const relay = net.createServer((client) => {
    if (broken) return client.resetAndDestroy();
    start ??= Date.now();
    const server = net.connect(serverPort, '127.0.0.1');
    open.add(client).add(server);
    const end = () => {
      client.destroy();
      server.destroy();
      open.delete(client);
      open.delete(server);
    };
    for (const s of [client, server]) s.on('close', end).on('error', end);
    client.on('data', (d) => server.write(d));
    server.on('data', (d) => {
      down += d.length;
      if (limit !== null && down > limit && !broken) {
        broken = true;
        for (const s of open) if (!silent) s.resetAndDestroy();
        if (silent) for (const s of open) s.pause();
      }
      if (broken) return;
      client.write(d);
      const ahead = start + (1000 * down) / BYTES_A_SECOND - Date.now();
      if (ahead > 5) {
        server.pause();
        setTimeout(() => server.resume(), ahead);
      }
    });
  });
  const port = await freePort();
  await new Promise((resolve) => relay.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${port}/`,
    broken: () => broken,
    // Connections left silent end here: the browser makes new ones.
    up: () => {
      for (const s of open) s.destroy();
      broken = false;
      limit = null;
    },
    close: () => {
      for (const s of open) s.destroy();
      return new Promise((resolve) => relay.close(resolve));
    },
  };
}
