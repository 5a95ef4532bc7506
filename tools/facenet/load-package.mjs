// Loads one network of the installed @vladmandic/face-api package with the package's own
// code, for the one-off checks of our forward passes (check-descriptors.mjs,
// check-detections.mjs). Uses the bundle that carries its own TensorFlow.js (CPU kernels), no
// native add-on. Its Node platform layer wants a util module the bundle left out; its browser
// layer needs only what Node has (TextEncoder, fetch), so it is made to take that one.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// `model` is the weights' base name ("face_recognition_model"), `net` the network's name in
// faceapi.nets ("faceRecognitionNet"). Answers the package's module with the network loaded.
export async function loadNetwork(packageDir, model, net) {
  globalThis.window = globalThis;
  globalThis.document = {};
  const faceapi = await import(pathToFileURL(path.join(packageDir, 'dist', 'face-api.esm.js')).href);
  await faceapi.tf.setBackend('cpu');
  const modelDir = path.join(packageDir, 'model');
  const manifest = JSON.parse(fs.readFileSync(path.join(modelDir, `${model}-weights_manifest.json`)));
  const group = manifest[0];
  const bytes = Buffer.concat(group.paths.map((p) => fs.readFileSync(path.join(modelDir, p))));
  const weights = faceapi.tf.io.decodeWeights(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length), group.weights);
  faceapi.nets[net].loadFromWeightMap(weights);
  return faceapi;
}
