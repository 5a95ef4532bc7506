// One-off check of our face detector against the package's own: runs @vladmandic/face-api's
// SSD MobileNet v1 on each raw RGB picture (rows top-down) named on the command line and
// prints one line per face found (file, score, left, top, right, bottom in pixels).
//
//   node tools/facenet/check-detections.mjs PACKAGE_DIR WIDTH HEIGHT MIN_SCORE PICTURE.rgb...
// PACKAGE_DIR is the installed package (node_modules/@vladmandic/face-api).
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [packageDir, width, height, minScore, ...pictures] = process.argv.slice(2);
// As in check-descriptors.mjs: the bundle with its own TensorFlow.js, its browser layer.
globalThis.window = globalThis;
globalThis.document = {};
const faceapi = await import(pathToFileURL(path.join(packageDir, 'dist', 'face-api.esm.js')).href);
const tf = faceapi.tf;

await tf.setBackend('cpu');
const modelDir = path.join(packageDir, 'model');
const manifest = JSON.parse(fs.readFileSync(path.join(modelDir, 'ssd_mobilenetv1_model-weights_manifest.json')));
const group = manifest[0];
const bytes = Buffer.concat(group.paths.map((p) => fs.readFileSync(path.join(modelDir, p))));
const weightMap = tf.io.decodeWeights(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length), group.weights);
faceapi.nets.ssdMobilenetv1.loadFromWeightMap(weightMap);

const w = Number(width), h = Number(height);
const options = new faceapi.SsdMobilenetv1Options({ minConfidence: Number(minScore), maxResults: 100 });
for (const picture of pictures) {
  const data = fs.readFileSync(picture);
  if (data.length !== w * h * 3) throw new Error(`${picture}: not ${w} x ${h} RGB`);
  const input = tf.tensor3d(new Uint8Array(data), [h, w, 3], 'int32');
  const faces = await faceapi.nets.ssdMobilenetv1.locateFaces(input, options);
  input.dispose();
  for (const f of faces) {
    const b = f.box;
    console.log(`${path.basename(picture)} ${f.score.toPrecision(7)} ${b.x.toFixed(3)} ${b.y.toFixed(3)} ${(b.x + b.width).toFixed(3)} ${(b.y + b.height).toFixed(3)}`);
  }
}
