// The worker's script: the program's factory stands before it in the same
// Blob, as `ciphersProgram` (program_loader.js).
import {runWorker} from './worker.js';

runWorker(self, self.ciphersProgram);
