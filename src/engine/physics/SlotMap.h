#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace quill {

// Owns records behind 32-bit ids: low 20 bits the slot + 1, high 12 bits the slot's generation.
// Freed slots are reused first-in first-out, so a stale id stays invalid for a long time.
// Records live on the heap, so pointers to them stay valid until they are removed.
template <class T>
class SlotMap {
public:
    std::uint32_t Insert(std::unique_ptr<T> value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.front();
            free_.pop_front();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[index].value = std::move(value);
        ++live_;
        return MakeId(index, slots_[index].generation);
    }

    T* Get(std::uint32_t id) const {
        const std::uint32_t index = (id & kIndexMask) - 1;
        if ((id & kIndexMask) == 0 || index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[index];
        if (slot.generation != (id >> kIndexBits)) return nullptr;
        return slot.value.get();
    }

    std::unique_ptr<T> Remove(std::uint32_t id) {
        if (!Get(id)) return nullptr;
        const std::uint32_t index = (id & kIndexMask) - 1;
        Slot& slot = slots_[index];
        std::unique_ptr<T> out = std::move(slot.value);
        slot.generation = slot.generation % kMaxGeneration + 1;
        free_.push_back(index);
        --live_;
        return out;
    }

    std::size_t Size() const { return live_; }

    // Visits live records in slot order.
    template <class F>
    void ForEach(F&& f) const {
        for (std::uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].value) f(MakeId(i, slots_[i].generation), *slots_[i].value);
        }
    }

private:
    static constexpr std::uint32_t kIndexBits = 20;
    static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr std::uint32_t kMaxGeneration = (1u << (32 - kIndexBits)) - 1;

    struct Slot {
        std::unique_ptr<T> value;
        std::uint32_t generation = 1;
    };

    static std::uint32_t MakeId(std::uint32_t index, std::uint32_t generation) {
        return (generation << kIndexBits) | (index + 1);
    }

    std::vector<Slot> slots_;
    std::deque<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace quill
