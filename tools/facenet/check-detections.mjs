// One-off check of our face detector against the package's own: runs @vladmandic/face-api's
// SSD MobileNet v1 on each raw RGB picture (rows top-down) named on the command line and
// prints one line per face found (file, score, left, top, right, bottom in pixels).
//
//   node tools/facenet/check-detections.mjs PACKAGE_DIR WIDTH HEIGHT MIN_SCORE PICTURE.rgb...
// PACKAGE_DIR is the installed package (node_modules/@vladmandic/face-api).
import fs from 'node:fs';
import path from 'node:path';
import { loadNetwork } from './load-package.mjs';

const [packageDir, width, height, minScore, ...pictures] = process.argv.slice(2);
const faceapi = await loadNetwork(packageDir, 'ssd_mobilenetv1_model', 'ssdMobilenetv1');
const w = Number(width), h = Number(height);
const options = new faceapi.SsdMobilenetv1Options({ minConfidence: Number(minScore), maxResults: 100 });
for (const picture of pictures) {
  const data = fs.readFileSync(picture);
  if (data.length !== w * h * 3) throw new Error(`${picture}: not ${w} x ${h} RGB`);
  const input = faceapi.tf.tensor3d(new Uint8Array(data), [h, w, 3], 'int32');
  const faces = await faceapi.nets.ssdMobilenetv1.locateFaces(input, options);
  input.dispose();
  for (const f of faces) {
    const b = f.box;
    console.log(`${path.basename(picture)} ${f.score.toPrecision(7)} ${b.x.toFixed(3)} ${b.y.toFixed(3)} ${(b.x + b.width).toFixed(3)} ${(b.y + b.height).toFixed(3)}`);
  }
}
