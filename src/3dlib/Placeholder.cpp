// Replaced by the 3D math sources.
