// One-off check of our forward pass against the package's own: computes the descriptor of
// each 150 x 150 RGB crop (raw bytes, rows top-down) named on the command line with
// @vladmandic/face-api's own network and prints one line per crop (name, 128 values).
//
//   node tools/facenet/check-descriptors.mjs PACKAGE_DIR CROP.rgb...
// PACKAGE_DIR is the installed package (node_modules/@vladmandic/face-api).
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [packageDir, ...crops] = process.argv.slice(2);
// The bundle that carries its own TensorFlow.js (CPU kernels), no native add-on. Its Node
// platform layer wants a util module the bundle left out; its browser layer needs only
// what Node has (TextEncoder, fetch), so it is made to take that one.
globalThis.window = globalThis;
globalThis.document = {};
const faceapi = await import(pathToFileURL(path.join(packageDir, 'dist', 'face-api.esm.js')).href);
const tf = faceapi.tf;

await tf.setBackend('cpu');
const modelDir = path.join(packageDir, 'model');
const manifest = JSON.parse(fs.readFileSync(path.join(modelDir, 'face_recognition_model-weights_manifest.json')));
const group = manifest[0];
const bytes = Buffer.concat(group.paths.map((p) => fs.readFileSync(path.join(modelDir, p))));
const weightMap = tf.io.decodeWeights(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length), group.weights);
faceapi.nets.faceRecognitionNet.loadFromWeightMap(weightMap);

for (const crop of crops) {
  const data = fs.readFileSync(crop);
  if (data.length !== 150 * 150 * 3) throw new Error(`${crop}: not 150 x 150 RGB`);
  const input = tf.tensor3d(new Uint8Array(data), [150, 150, 3], 'int32');
  const d = await faceapi.nets.faceRecognitionNet.computeFaceDescriptor(input);
  input.dispose();
  console.log(`${path.basename(crop)} ${Array.from(d).map((v) => v.toPrecision(9)).join(' ')}`);
}
