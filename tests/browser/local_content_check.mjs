// Opens a game's start page in Debian's Chromium and prints, as one JSON
// line on stdout, what the page's own checks found (the page writes them to
// window.gameChecks and resolves window.gameChecksDone), with the console
// messages and failed requests.
//
//   node local_content_check.mjs <start address>
//
// CHROMIUM names the browser (the one found on PATH); no browser is ever
// downloaded. The address is an http://127.0.0.1 bridge or a file:// page.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [start] = process.argv.slice(2);
const say = (object) => process.stdout.write(JSON.stringify(object) + '\n');
const messages = [];
const failed = [];

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lw-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM,
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--mute-audio'],
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    page.on('console', (message) => messages.push(message.text()));
    page.on('pageerror', (error) => messages.push(String(error)));
    page.on('requestfailed', (request) => failed.push(`${request.url()} ${request.failure()?.errorText}`));
    await page.goto(start);
    const checks = await page.evaluate(() => window.gameChecksDone);
    say({ checks, console: messages, failed });
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  say({ error: String(error && error.stack || error), console: messages, failed });
  process.exit(1);
});
