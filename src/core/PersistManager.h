#pragma once
// The progress record's home: one instance of the record type T, created on first access (with its
// defaults, then overwritten from the save file "Persist Brevlon" in the data directory when there is one)
// and kept for the rest of the process.
//
//   PersistData& data = PersistData::Instance();
//   data.Money += 10;
//   data.Save();
#include "core/LoadAssetFrom.h"
#include "core/PersistRecord.h"
#include "platform/Application.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

template <class T> class PersistManager : public PersistRecord {
public:
    static constexpr std::string_view persistFileName = "Persist Brevlon";

    static T& Instance() { return GetInstance(); }

    // Creates the instance on first use (from the asset loader when T carries LoadAssetFrom), then calls
    // OnInitialize on it. Throws std::runtime_error when the instance cannot be made.
    static T& GetInstance() {
        // The data directory is made ready here as before (a changed one is created at the next use), but
        // the save file's path is only put together where it is read: the game asks for the record many
        // times a frame.
        (void)Application::persistentDataPath();
        if (!_instance) {
            std::unique_ptr<T> created = Create();
            if (!created)
                throw std::runtime_error(
                    "An unknown error occured while creating the instance for ScriptableSingle of type " +
                    TypeName(typeid(T)) + "!");
            _instance = std::move(created);
            _instance->OnInitialize();
        }
        return *_instance;
    }

    // Reads the save file over the fields, if the file exists.
    virtual void OnInitialize() { ReadFile(persistFileLocation()); }

    // Writes the record as the save file, replacing the previous one. False when it could not.
    bool Save() { return WriteFile(persistFileLocation()); }
    // Deletes the save file; the record in memory is unchanged.
    void Clear() { RemoveFile(persistFileLocation()); }
    // Every field back to its default except CurrentLevel, then saved.
    void ClearInGame() {
        T defaults;
        CopyFieldsFrom(defaults, "CurrentLevel");
        Save();
    }

    // The data directory's save file, computed now.
    static std::filesystem::path persistFileLocation() {
        _persistFileLocation = Application::persistentDataPath() / std::string(persistFileName);
        return _persistFileLocation;
    }

    // Forgets the instance, so the next access creates it again from the current data directory's file
    // (tests, tools that switch the data directory).
    static void ResetInstance() { _instance.reset(); }
    // How the first instance of a LoadAssetFrom type is loaded; it returns nullptr when there is no asset.
    static void SetAssetLoader(std::function<std::unique_ptr<T>()> loader) {
        _assetLoader = std::move(loader);
    }

protected:
    PersistManager() = default;
    PersistManager(const PersistManager&) = default;

private:
    static std::unique_ptr<T> Create() {
        try {
            if constexpr (std::is_base_of_v<LoadAssetFrom, T>)
                return _assetLoader ? _assetLoader() : nullptr;
            else
                return std::make_unique<T>();
        } catch (...) {
            return nullptr;
        }
    }

    static inline std::filesystem::path _persistFileLocation;
    static inline std::unique_ptr<T> _instance;
    static inline std::function<std::unique_ptr<T>()> _assetLoader;
};
