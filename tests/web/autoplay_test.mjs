// The wasm program under node plays the same game as the desktop program: three levels of headless
// autoplay give the same summaries and log, byte for byte, and leave the same telemetry and save file.
//   SHELLSTACK_NATIVE=build-ci/shellstack SHELLSTACK_WEB_BUILD=build-web node --test tests/web/autoplay_test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

const native = path.resolve(process.env.SHELLSTACK_NATIVE || 'build-ci/shellstack');
const webBuild = path.resolve(process.env.SHELLSTACK_WEB_BUILD || 'build-web');
const args = ['--headless', '--autoplay', '--levels', '3'];

function play(command, commandArgs) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'shellstack-web-autoplay-'));
  const env = { ...process.env };
  delete env.XDG_DATA_HOME;
  const run = spawnSync(command, [...commandArgs, ...args, '--data-dir', dataDir],
    { env, encoding: 'utf8', maxBuffer: 64 << 20, timeout: 120000 });
  const read = (name) => fs.readFileSync(path.join(dataDir, name), 'utf8');
  const result = { status: run.status, error: run.error, stdout: run.stdout, stderr: run.stderr,
    telemetry: read('telemetry.jsonl'), save: read('Persist Brevlon') };
  fs.rmSync(dataDir, { recursive: true, force: true });
  return result;
}

test('three levels of headless autoplay: the wasm program matches the desktop program byte for byte', () => {
  assert.ok(fs.existsSync(native), `the desktop program ${native} is built`);
  const desktop = play(native, []);
  const web = play(process.execPath, ['--no-experimental-fetch', path.join(webBuild, 'shellstack_node.js')]);
  assert.equal(desktop.status, 0, desktop.stderr);
  assert.equal(web.status, 0, web.error ? String(web.error) : web.stderr);
  assert.equal(desktop.stdout.trim().split('\n').length, 3, 'one summary per level');
  assert.equal(web.stdout, desktop.stdout, 'the summaries');
  assert.equal(web.stderr, desktop.stderr, 'the log');
  assert.equal(web.telemetry, desktop.telemetry, 'telemetry.jsonl');
  assert.equal(web.save, desktop.save, 'the save file');
});
