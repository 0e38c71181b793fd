#pragma once
// The non-generic half of PersistManager<T>: a record that lists its saved fields, and the save file's
// reading and writing. The file is UTF-8 with a byte-order mark, one JSON object on one line with one
// member per field in field order; floats are written so that they read back to the same bits.
#include <filesystem>
#include <string>
#include <string_view>
#include <typeinfo>

// Visits the saved fields of a record, in file order.
class PersistFields {
public:
    virtual ~PersistFields() = default;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, bool& value) = 0;
};

class PersistRecord {
public:
    virtual ~PersistRecord() = default;
    // Calls fields.Field(name, member) for every saved field, in file order.
    virtual void VisitFields(PersistFields& fields) = 0;

    // The text a save writes: BOM, then the JSON object.
    std::string ToSaveText();
    // Overwrites the fields named in text (a save file's contents, with or without the BOM). Empty when
    // every member was used, otherwise why not; *keptFields tells whether the members that read correctly
    // were applied (the text parsed as an object).
    std::string ReadSaveText(std::string_view text, bool* keptFields = nullptr);
    // False when a save file could not be moved aside earlier in this run: saving would then replace the
    // player's only copy of it.
    bool saveBlocked() const { return _saveBlocked; }

protected:
    PersistRecord() = default;
    PersistRecord(const PersistRecord&) = default;
    PersistRecord& operator=(const PersistRecord&) = default;

    // Overwrites the fields named in the file. A file that cannot be read or parsed, or that holds a
    // member of the wrong type, is kept aside under a new name (never replacing an earlier one) with a
    // warning; the fields it could not supply keep their values.
    void ReadFile(const std::filesystem::path& file);
    // Writes the whole file atomically; false (with an error in the log) when it could not.
    bool WriteFile(const std::filesystem::path& file);
    static void RemoveFile(const std::filesystem::path& file);
    // Copies every field from source (a record of the same type), except the one named except.
    void CopyFieldsFrom(PersistRecord& source, std::string_view except);

    static std::string TypeName(const std::type_info& type);

private:
    void KeepAside(const std::filesystem::path& file, const std::string& reason, bool keptFields);

    bool _saveBlocked = false;
};
