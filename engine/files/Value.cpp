/*
 * Gives lenient access to a tree of typed values: an accessor tests the stored alternative and
 * returns a fallback or a shared empty object when it does not match. A failed lookup returns the
 * shared null Value, so v["a"]["b"].asInt(7) gives 7 when "a" is missing, with no checks in
 * between. push() and set() build the tree, turning a null Value into a container on first use.
 */
#include "engine/files/Value.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// The accessors return references to these, so they need static lifetime; a local empty object
// would dangle.
const Value::Array kEmptyArray;
const Value::Dictionary kEmptyDictionary;
const std::string kEmptyString;

} // namespace

const Value& Value::null() {
    static const Value nothing;
    return nothing;
}

bool Value::asBool(bool fallback) const {
    if (auto* b = std::get_if<bool>(&data_)) return *b;
    if (auto* i = std::get_if<int64_t>(&data_)) return *i != 0;
    if (auto* d = std::get_if<double>(&data_)) return *d != 0.0;
    return fallback;
}

int64_t Value::asInt(int64_t fallback) const {
    if (auto* i = std::get_if<int64_t>(&data_)) return *i;
    if (auto* d = std::get_if<double>(&data_)) {
        // Casting NaN or an out-of-range double to int64_t is undefined behaviour, so both are
        // caught before the cast, which truncates toward zero: -2.9 gives -2.
        if (std::isnan(*d)) return fallback;
        // 2^63 is exactly representable; anything at or beyond it clamps.
        constexpr double kLimit = 9223372036854775808.0;
        if (*d >= kLimit) return std::numeric_limits<int64_t>::max();
        // -2^63 itself fits in int64_t, hence < here but >= above.
        if (*d < -kLimit) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(*d);
    }
    return fallback;
}

int32_t Value::asInt32(int32_t fallback) const {
    if (!isNumber()) return fallback;
    if (isReal() && std::isnan(std::get<double>(data_))) return fallback;
    // Large reals clamp twice: 1e300 becomes the int64_t maximum in asInt(), then the int32_t
    // maximum below.
    int64_t i = asInt(fallback);
    if (i > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (i < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(i);
}

double Value::asReal(double fallback) const {
    if (auto* d = std::get_if<double>(&data_)) return *d;
    // Beyond 2^53 not every integer has an exact double, so large values may be rounded.
    if (auto* i = std::get_if<int64_t>(&data_)) return static_cast<double>(*i);
    return fallback;
}

const std::string& Value::asString() const {
    if (auto* s = std::get_if<std::string>(&data_)) return *s;
    return kEmptyString;
}

std::string Value::asString(std::string_view fallback) const {
    if (auto* s = std::get_if<std::string>(&data_)) return *s;
    return std::string(fallback);
}

const Value::Array& Value::asArray() const {
    if (auto* a = std::get_if<Array>(&data_)) return *a;
    return kEmptyArray;
}

const Value::Dictionary& Value::asDictionary() const {
    if (auto* d = std::get_if<Dictionary>(&data_)) return *d;
    return kEmptyDictionary;
}

size_t Value::size() const {
    if (auto* a = std::get_if<Array>(&data_)) return a->size();
    if (auto* d = std::get_if<Dictionary>(&data_)) return d->size();
    return 0;
}

const Value& Value::operator[](std::string_view key) const {
    if (auto* d = std::get_if<Dictionary>(&data_)) {
        auto it = d->find(key);
        if (it != d->end()) return it->second;
    }
    return null();
}

const Value& Value::operator[](size_t index) const {
    if (auto* a = std::get_if<Array>(&data_)) {
        if (index < a->size()) return (*a)[index];
    }
    return null();
}

bool Value::contains(std::string_view key) const {
    auto* d = std::get_if<Dictionary>(&data_);
    return d && d->find(key) != d->end();
}

void Value::push(Value element) {
    // Only null turns into an array; on another kind, such as a string, the element is dropped and
    // the value stays as it was.
    if (isNull()) data_ = Array{};
    if (auto* a = std::get_if<Array>(&data_)) a->push_back(std::move(element));
}

void Value::set(std::string key, Value value) {
    // As in push(), a value that is neither null nor a dictionary is left unchanged. An existing
    // key gets the new value.
    if (isNull()) data_ = Dictionary{};
    if (auto* d = std::get_if<Dictionary>(&data_))
        d->insert_or_assign(std::move(key), std::move(value));
}

} // namespace engine
