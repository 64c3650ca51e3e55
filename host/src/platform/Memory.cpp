// Relocatable handles and heap pointers with accounting and fault injection.
#include "Accounting.hpp"
#include "GSRoot.hpp"
#include "Standin.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace {

// A handle points at the data pointer of its block; the size sits beside it.
// A block grows with spare room, as a host's memory manager does, so growing
// a handle by one record at a time costs amortized constant time; the spare
// room is poisoned for the address sanitizer, so reaching past the size is
// still caught.
struct HandleBlock {
    char* data;
    GSSize size;
    GSSize capacity;
};

void SetSize(HandleBlock& block, GSSize size) {
    ASAN_UNPOISON_MEMORY_REGION(block.data, static_cast<size_t>(block.capacity));
    block.size = size;
    ASAN_POISON_MEMORY_REGION(block.data + size, static_cast<size_t>(block.capacity - size));
}

// Half as much again as asked for when a block has to move.
GSSize CapacityFor(GSSize oldCapacity, GSSize newSize) {
    return std::max(newSize, oldCapacity + oldCapacity / 2);
}

// Heap pointers carry their size in a header before the data.
struct PtrHeader {
    GSSize size;
    GSSize pad;
};

HandleBlock* BlockOf(GSConstHandle handle) {
    return reinterpret_cast<HandleBlock*>(const_cast<char**>(handle));
}

char* AllocateBytes(GSSize size, int flags) {
    char* bytes = static_cast<char*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (bytes != nullptr && (flags & ALLCL) != 0 && size > 0)
        std::memset(bytes, 0, static_cast<size_t>(size));
    return bytes;
}

} // namespace

GSHandle BMAllocateHandle(GSSize size, int flags) {
    if (size < 0 || standin::ShouldFail("BMAllocateHandle") != 0) return nullptr;
    char* bytes = AllocateBytes(size, flags);
    if (bytes == nullptr) return nullptr;
    auto* block = new HandleBlock{bytes, size, size};
    ++standin::MutableLive().handles;
    return &block->data;
}

GSHandle BMReallocHandle(GSHandle handle, GSSize newSize, int flags) {
    if (handle == nullptr || newSize < 0 || standin::ShouldFail("BMReallocHandle") != 0) return nullptr;
    HandleBlock* block = BlockOf(handle);
    if (newSize > block->capacity) {
        const GSSize capacity = CapacityFor(block->capacity, newSize);
        ASAN_UNPOISON_MEMORY_REGION(block->data, static_cast<size_t>(block->capacity));
        char* bytes = static_cast<char*>(std::realloc(block->data, static_cast<size_t>(capacity)));
        if (bytes == nullptr) {
            SetSize(*block, block->size);
            return nullptr;
        }
        block->data = bytes;
        block->capacity = capacity;
    }
    const GSSize oldSize = block->size;
    SetSize(*block, newSize);
    if ((flags & ALLCL) != 0 && newSize > oldSize)
        std::memset(block->data + oldSize, 0, static_cast<size_t>(newSize - oldSize));
    return handle;
}

void BMKillHandle(GSHandle* handle) {
    if (handle == nullptr || *handle == nullptr) return;
    HandleBlock* block = BlockOf(*handle);
    ASAN_UNPOISON_MEMORY_REGION(block->data, static_cast<size_t>(block->capacity));
    std::free(block->data);
    delete block;
    --standin::MutableLive().handles;
    *handle = nullptr;
}

GSSize BMGetHandleSize(GSConstHandle handle) {
    return handle == nullptr ? 0 : BlockOf(handle)->size;
}

GSPtr BMAllocatePtr(GSSize size, int flags) {
    if (size < 0 || standin::ShouldFail("BMAllocatePtr") != 0) return nullptr;
    char* bytes = AllocateBytes(size + static_cast<GSSize>(sizeof(PtrHeader)), 0);
    if (bytes == nullptr) return nullptr;
    reinterpret_cast<PtrHeader*>(bytes)->size = size;
    char* data = bytes + sizeof(PtrHeader);
    if ((flags & ALLCL) != 0 && size > 0) std::memset(data, 0, static_cast<size_t>(size));
    ++standin::MutableLive().pointers;
    return data;
}

GSPtr BMReallocPtr(GSPtr ptr, GSSize newSize, int flags) {
    if (ptr == nullptr) return BMAllocatePtr(newSize, flags);
    if (newSize < 0 || standin::ShouldFail("BMReallocPtr") != 0) return nullptr;
    char* bytes = ptr - sizeof(PtrHeader);
    const GSSize oldSize = reinterpret_cast<PtrHeader*>(bytes)->size;
    char* moved = static_cast<char*>(std::realloc(bytes, static_cast<size_t>(newSize) + sizeof(PtrHeader)));
    if (moved == nullptr) return nullptr;
    reinterpret_cast<PtrHeader*>(moved)->size = newSize;
    char* data = moved + sizeof(PtrHeader);
    if ((flags & ALLCL) != 0 && newSize > oldSize)
        std::memset(data + oldSize, 0, static_cast<size_t>(newSize - oldSize));
    return data;
}

void BMKillPtr(GSPtr* ptr) {
    if (ptr == nullptr || *ptr == nullptr) return;
    std::free(*ptr - sizeof(PtrHeader));
    --standin::MutableLive().pointers;
    *ptr = nullptr;
}
