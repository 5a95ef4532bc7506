// One-off check of our forward pass against the package's own: computes the descriptor of
// each 150 x 150 RGB crop (raw bytes, rows top-down) named on the command line with
// @vladmandic/face-api's own network and prints one line per crop (name, 128 values).
//
//   node tools/facenet/check-descriptors.mjs PACKAGE_DIR CROP.rgb...
// PACKAGE_DIR is the installed package (node_modules/@vladmandic/face-api).
import fs from 'node:fs';
import path from 'node:path';
import { loadNetwork } from './load-package.mjs';

const [packageDir, ...crops] = process.argv.slice(2);
const faceapi = await loadNetwork(packageDir, 'face_recognition_model', 'faceRecognitionNet');
for (const crop of crops) {
  const data = fs.readFileSync(crop);
  if (data.length !== 150 * 150 * 3) throw new Error(`${crop}: not 150 x 150 RGB`);
  const input = faceapi.tf.tensor3d(new Uint8Array(data), [150, 150, 3], 'int32');
  const d = await faceapi.nets.faceRecognitionNet.computeFaceDescriptor(input);
  input.dispose();
  console.log(`${path.basename(crop)} ${Array.from(d).map((v) => v.toPrecision(9)).join(' ')}`);
}
