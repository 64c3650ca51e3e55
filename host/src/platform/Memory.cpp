// Relocatable handles and heap pointers with accounting and fault injection.
#include "Accounting.hpp"
#include "GSRoot.hpp"
#include "Standin.hpp"

#include <cstdlib>
#include <cstring>

namespace {

// A handle points at the data pointer of its block; the size sits beside it.
struct HandleBlock {
    char* data;
    GSSize size;
};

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
    auto* block = new HandleBlock{bytes, size};
    ++standin::MutableLive().handles;
    return &block->data;
}

GSHandle BMReallocHandle(GSHandle handle, GSSize newSize, int flags) {
    if (handle == nullptr || newSize < 0 || standin::ShouldFail("BMReallocHandle") != 0) return nullptr;
    HandleBlock* block = BlockOf(handle);
    char* bytes =
        static_cast<char*>(std::realloc(block->data, newSize > 0 ? static_cast<size_t>(newSize) : 1));
    if (bytes == nullptr) return nullptr;
    if ((flags & ALLCL) != 0 && newSize > block->size)
        std::memset(bytes + block->size, 0, static_cast<size_t>(newSize - block->size));
    block->data = bytes;
    block->size = newSize;
    return handle;
}

void BMKillHandle(GSHandle* handle) {
    if (handle == nullptr || *handle == nullptr) return;
    HandleBlock* block = BlockOf(*handle);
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
