// The controllers or devices of the model: a vector in the order they were made (the order of lists
// and of the events the clock logs), with an index that finds one by its tag in constant time.
// An object keeps its tag as long as it is in the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vrxsim {

template <typename Object>
class TaggedObjects {
public:
    using iterator = typename std::vector<Object>::iterator;
    using const_iterator = typename std::vector<Object>::const_iterator;

    iterator begin() { return objects_.begin(); }
    iterator end() { return objects_.end(); }
    const_iterator begin() const { return objects_.begin(); }
    const_iterator end() const { return objects_.end(); }
    Object& back() { return objects_.back(); }
    const Object* data() const { return objects_.data(); }

    // The object of the tag, or null. A tag given twice names the first object that has it.
    Object* find(uint32_t tag) {
        const auto it = positions_.find(tag);
        return it == positions_.end() ? nullptr : &objects_[it->second];
    }
    const Object* find(uint32_t tag) const { return const_cast<TaggedObjects*>(this)->find(tag); }

    // Adding may move the objects: references into the list are no longer valid.
    void push_back(Object object) {
        positions_.emplace(object.tag, objects_.size());
        objects_.push_back(std::move(object));
    }

    // Removing moves the objects after it: references into the list are no longer valid.
    void remove(uint32_t tag) {
        const auto it = positions_.find(tag);
        if (it == positions_.end()) return;
        objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(it->second));
        positions_.clear();
        for (size_t i = 0; i < objects_.size(); ++i) positions_.emplace(objects_[i].tag, i);
    }

private:
    std::vector<Object> objects_;
    std::unordered_map<uint32_t, size_t> positions_;
};

}  // namespace vrxsim
