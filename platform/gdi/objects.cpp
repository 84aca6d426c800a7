// Object lifetimes: the per-kind counts of created and deleted objects, the base record
// every object shares, and delete_object.
#include <array>
#include <atomic>

#include "gdi/internal.h"

namespace platform::gdi {

namespace {

// Created and deleted are counted apart, so a kind's live count is their difference, for example 5
// created and 3 deleted leave 2.
struct KindCounts {
    std::atomic<std::size_t> created{0};
    std::atomic<std::size_t> deleted{0};
};
// One slot per ObjectKind value, indexed without a bounds check, so a kind must be below
// OBJECT_KIND_COUNT.
std::array<KindCounts, OBJECT_KIND_COUNT> kind_counts;

KindCounts& counts_of(ObjectKind kind) {
    return kind_counts[static_cast<std::size_t>(kind)];
}

}  // namespace

void count_created(ObjectKind kind) {
    counts_of(kind).created.fetch_add(1, std::memory_order_relaxed);
}

void count_deleted(ObjectKind kind) {
    counts_of(kind).deleted.fetch_add(1, std::memory_order_relaxed);
}

// Construction and destruction each bump their kind's counter, so live_objects counts objects not
// yet destroyed.
GdiObject::GdiObject(ObjectKind object_kind) : kind(object_kind) {
    count_created(kind);
}

GdiObject::~GdiObject() {
    count_deleted(kind);
}

std::size_t live_objects(ObjectKind kind) {
    const KindCounts& counts = counts_of(kind);
    return counts.created.load(std::memory_order_relaxed) -
           counts.deleted.load(std::memory_order_relaxed);
}

std::size_t live_objects_total() {
    std::size_t total = 0;
    for (int kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
        total += live_objects(static_cast<ObjectKind>(kind));
    }
    return total;
}

bool delete_object(HGDIOBJ object) {
    // Null, stock and still-selected objects are refused and stay alive; only others are deleted,
    // and ~GdiObject records the deletion.
    if (object == nullptr || object->stock || object->selections > 0) return false;
    delete object;
    return true;
}

}  // namespace platform::gdi
