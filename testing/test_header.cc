// The one file of the target that precompiles GoogleTest's header for the
// test binaries: it needs no code of its own.
