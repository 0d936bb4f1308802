// Opens a web app folder in Debian's Chromium, served from 127.0.0.1 only,
// and prints what the browser says about it as JSON lines on stdout.
//
//   node pwa_check.mjs install <folder>            manifest and installability errors
//   node pwa_check.mjs offline <folder>            worker control; the app offline
//   node pwa_check.mjs update <folder> <file>      a new worker after regenerating
//   node pwa_check.mjs twoapps <root>              /app1/ and /app2/ of one origin; app1 regenerated
//   node pwa_check.mjs manifests <folder> <count>  the errors of p<i>.html's manifest, for each i
//
// PWA_START names the page "offline" opens first (default /index.html),
// PWA_VISIT (a JSON list of paths) the addresses it opens then with the
// server stopped. The server refuses every hidden file and folder but
// .well-known, as servers do for .htaccess.
// CHROMIUM names the browser (the one found on PATH); no browser is ever
// downloaded. "update" prints {"step":"regenerate"} and waits for a line on
// stdin: the caller changes <file>, generates the app again and answers.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

const [scenario, folder, changed] = process.argv.slice(2);
const say = (object) => process.stdout.write(JSON.stringify(object) + '\n');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

// A file server of the folder that counts every request it answers.
function serve(root) {
  const state = { requests: [] };
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    state.requests.push(url.pathname);
    let name;
    try {
      name = decodeURIComponent(url.pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.split('/').some((part) => part.startsWith('.') && part !== '.well-known')) {
      response.writeHead(403).end();
      return;
    }
    const file = path.join(root, name);
    if (!file.startsWith(path.resolve(root) + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file).toLowerCase()] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    state.origin = `http://127.0.0.1:${server.address().port}`;
    state.stop = () => new Promise((done) => { server.close(done); server.closeAllConnections(); });
    resolve(state);
  }));
}

function listedFiles(root) {
  const sw = fs.readFileSync(path.join(root, 'sw.js'), 'utf8');
  return JSON.parse(sw.match(/const FILES = (\[[\s\S]*?\]);/)[1]);
}

async function controlled(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return navigator.serviceWorker.controller !== null;
  });
}

// Every listed file fetched from the page: its status and length.
function fetchAll(page, files) {
  return page.evaluate(async (list) => {
    const out = {};
    for (const file of list) {
      try {
        const response = await fetch(file);
        out[file] = { status: response.status, length: (await response.arrayBuffer()).byteLength };
      } catch (error) {
        out[file] = { status: 0, error: String(error) };
      }
    }
    return out;
  }, files);
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

// The page's text at `address`, or the error the browser gave.
async function textAt(page, address) {
  try {
    const response = await page.goto(address);
    return { status: response ? response.status() : 0, text: await page.evaluate(() => document.body.innerText) };
  } catch (error) {
    return { error: String(error).split('\n')[0] };
  }
}

async function main() {
  const site = await serve(folder);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lw-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM,
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync'],
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    if (scenario === 'twoapps') {
      const app = (n) => `${site.origin}/app${n}/index.html`;
      await page.goto(app(1));
      const first = await controlled(page);
      await page.goto(app(2));
      const second = await controlled(page);
      const before = await cacheNames(page);
      say({ step: 'regenerate', controlled: [first, second], before });
      const lines = readline.createInterface({ input: process.stdin });
      await new Promise((resolve) => lines.once('line', resolve));
      lines.close();
      await page.goto(app(1));
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      let after = before;
      for (let i = 0; i < 100 && after.filter((name) => before.includes(name)).length !== 1; ++i) {
        await page.waitForTimeout(100);
        after = await cacheNames(page);
      }
      await context.setOffline(true);
      await site.stop();
      say({ before, after, app1: await textAt(page, `${site.origin}/app1/`),
            app2: await textAt(page, `${site.origin}/app2/`) });
      return;
    }
    if (scenario === 'manifests') {
      const cdp = await context.newCDPSession(page);
      const out = [];
      for (let i = 0; i < Number(changed); ++i) {
        await page.goto(`${site.origin}/p${i}.html`);
        const manifest = await cdp.send('Page.getAppManifest');
        out.push(manifest.errors.map((e) => e.message));
      }
      say({ errors: out });
      return;
    }
    const start = `${site.origin}${process.env.PWA_START || '/index.html'}`;
    await page.goto(start);
    if (scenario === 'install') {
      const cdp = await context.newCDPSession(page);
      const manifest = await cdp.send('Page.getAppManifest');
      const installability = await cdp.send('Page.getInstallabilityErrors');
      // Each icon as the browser decodes it: its size and a few pixels.
      const icons = await page.evaluate(async (list) => {
        const out = [];
        for (const icon of list) {
          const bitmap = await createImageBitmap(await (await fetch(icon.url)).blob());
          const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
          const context2d = canvas.getContext('2d');
          context2d.drawImage(bitmap, 0, 0);
          const pixel = (x, y) => Array.from(context2d.getImageData(x, y, 1, 1).data);
          out.push({ url: icon.url.replace(/^.*\//, ''), sizes: icon.sizes, width: bitmap.width,
                     height: bitmap.height, pixels: { corner: pixel(4, 4), outsideCircle: pixel(100, 100),
                                                      safeCorner: pixel(116, 116), centre: pixel(256, 256) } });
        }
        return out;
      }, (manifest.manifest && manifest.manifest.icons) || []);
      say({
        manifestUrl: manifest.url,
        manifestErrors: manifest.errors.map((e) => e.message),
        installabilityErrors: installability.installabilityErrors.map((e) => e.errorId),
        icons,
      });
    } else if (scenario === 'offline') {
      const files = listedFiles(folder);
      const isControlled = await controlled(page);
      // Offline, with the server still there to count what reaches it.
      await context.setOffline(true);
      const before = site.requests.length;
      await page.reload();
      const text = await page.evaluate(() => document.body.innerText);
      const fetched = await fetchAll(page, files);
      const reached = site.requests.slice(before);
      // Then with the server stopped as well.
      await site.stop();
      await page.reload();
      const textStopped = await page.evaluate(() => document.body.innerText);
      const fetchedStopped = await fetchAll(page, files);
      // The addresses a user opens, the server stopped.
      const visited = {};
      for (const address of JSON.parse(process.env.PWA_VISIT || '[]'))
        visited[address] = await textAt(page, `${site.origin}${address}`);
      say({ controlled: isControlled, files, text, fetched, reached, textStopped, fetchedStopped, visited });
    } else if (scenario === 'update') {
      const isControlled = await controlled(page);
      const oldCaches = await cacheNames(page);
      say({ step: 'regenerate', controlled: isControlled, oldCaches });
      const lines = readline.createInterface({ input: process.stdin });
      await new Promise((resolve) => lines.once('line', resolve));
      lines.close();
      // The browser looks for a new sw.js (as it does on a later visit).
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      let newCaches = oldCaches;
      for (let i = 0; i < 100 && (newCaches.length !== 1 || oldCaches.includes(newCaches[0])); ++i) {
        await page.waitForTimeout(100);
        newCaches = await cacheNames(page);
      }
      await context.setOffline(true);
      await site.stop();
      await page.reload();
      const content = await page.evaluate(async (file) => (await fetch(file)).text(), changed);
      say({ oldCaches, newCaches, content, text: await page.evaluate(() => document.body.innerText) });
    } else {
      throw new Error(`unknown scenario ${scenario}`);
    }
  } finally {
    await context.close();
    if (site.stop) await site.stop().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  say({ error: String(error && error.stack || error) });
  process.exit(1);
});
