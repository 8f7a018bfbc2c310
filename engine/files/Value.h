#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// A dynamically typed value, as read from a property list: null, boolean,
/// integer, real, string, array or dictionary.
///
/// Integers are 64-bit signed (a property list's <integer> may exceed 32
/// bits; callers narrow with asInt32). Dictionaries are sorted by key
/// (std::map), so iteration order does not depend on the file's order.
///
/// Reading never fails: an accessor asked for the wrong type answers its
/// default, and indexing a missing key or position answers a shared null
/// value, so chains like `v[3]["name"].asString()` are always safe.
class Value {
public:
    enum class Type { Null, Bool, Int, Real, String, Array, Dictionary };

    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value, std::less<>>;

    /// A null value.
    Value() = default;
    Value(bool b) : data_(b) {}
    Value(int i) : data_(int64_t{i}) {}
    Value(int64_t i) : data_(i) {}
    Value(double d) : data_(d) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(const char* s) : data_(std::string(s ? s : "")) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Dictionary d) : data_(std::move(d)) {}

    /// An empty array or dictionary, ready to be filled.
    static Value array() { return Value(Array{}); }
    static Value dictionary() { return Value(Dictionary{}); }

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isReal() const { return type() == Type::Real; }
    /// An integer or a real.
    bool isNumber() const { return isInt() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    /// A boolean as it is, a number as "not zero"; anything else `fallback`.
    bool asBool(bool fallback = false) const;
    /// An integer as it is, a real truncated toward zero (clamped to the
    /// 64-bit range, NaN gives `fallback`); anything else `fallback`.
    int64_t asInt(int64_t fallback = 0) const;
    /// asInt clamped to the 32-bit range.
    int32_t asInt32(int32_t fallback = 0) const;
    /// A real or an integer as a double; anything else `fallback`.
    double asReal(double fallback = 0.0) const;
    /// The text of a string value; an empty string for anything else.
    const std::string& asString() const;
    /// The text of a string value; `fallback` for anything else.
    std::string asString(std::string_view fallback) const;

    /// The elements of an array; an empty array for anything else.
    const Array& asArray() const;
    /// The entries of a dictionary; an empty dictionary for anything else.
    const Dictionary& asDictionary() const;

    /// Elements of an array, entries of a dictionary, 0 for anything else.
    size_t size() const;
    bool empty() const { return size() == 0; }

    /// The dictionary entry under `key`; the shared null value when this is
    /// not a dictionary or the key is absent.
    const Value& operator[](std::string_view key) const;
    /// The array element at `index`; the shared null value when this is not
    /// an array or the index is out of range.
    const Value& operator[](size_t index) const;
    /// Whether this is a dictionary holding `key`.
    bool contains(std::string_view key) const;

    /// Appends to an array (a null value becomes an empty array first; any
    /// other type is left unchanged and the call is ignored).
    void push(Value element);
    /// Sets a dictionary entry, replacing an existing one (a null value
    /// becomes an empty dictionary first; other types ignore the call).
    void set(std::string key, Value value);

    /// Deep equality: same type and same contents (an integer never equals a
    /// real).
    bool operator==(const Value& other) const { return data_ == other.data_; }

    /// The shared null value answered for missing entries.
    static const Value& null();

private:
    // Alternative order matches Type.
    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Dictionary> data_;
};

} // namespace engine
