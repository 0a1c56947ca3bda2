// The run's memory for scratch data: one budget shared by the block store
// and the scratch files, and the chunks the scratch files keep their bytes
// in.  Safe to use from several threads at once.
#pragma once
#include <cstdint>

namespace zek {

// The default budget in bytes: half the free memory (and at most half the
// room left under an address-space limit), or ZEK_MEMORY megabytes when
// that is less (0: everything on its file).
int64_t default_memory_budget();
// The budget in force (the default until set).
int64_t memory_budget();
// Sets the budget in bytes (below 0: the default) for what is held from
// now on; chunks kept for reuse beyond it go back to the system.
void set_memory_budget(int64_t bytes);
// Counts `bytes` more as held when the budget has room for them (chunks
// kept for reuse give way first); false, nothing counted, when it has not.
bool reserve_memory(int64_t bytes);
void release_memory(int64_t bytes);
// Bytes counted as held now, the kept chunks among them.
int64_t memory_in_use();

// Scratch bytes live in chunks of SCRATCH_CHUNK bytes.  take_chunk gives
// one (a kept one when there is one, its bytes left as they were), counted
// against the budget; nullptr when the budget or the system has no room.
// give_chunk keeps it for the next taker, still counted.
inline constexpr int64_t SCRATCH_CHUNK = int64_t{1} << 21;
unsigned char* take_chunk();
void give_chunk(unsigned char* chunk);

}  // namespace zek
