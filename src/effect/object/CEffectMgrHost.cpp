// Filled by the effect-object work in progress.
