#pragma once
// The memory of actors, kept when they go: a crowd that comes into sight at
// once takes back the blocks of the one that went, without the heap's walks
// of its free chunks, and the block the next actor will take is fetched
// while this one is made.
#include <cstddef>

namespace tal {

// A block of size bytes, the last one given back of that size if there is one.
void* TakeActorBlock(std::size_t size);
// Kept for the next actor of the same size, up to a bound; beyond it freed.
void GiveActorBlock(void* block, std::size_t size) noexcept;
// The blocks of that size the calling thread keeps.
std::size_t FreeActorBlocks(std::size_t size);

}  // namespace tal
