/*
 * Builds the troop and formation tables from the content files and finds entries in them by linear
 * search. Every read goes through Load, which turns a missing resource or a syntax error into one
 * fault, so a bad troop file costs that troop and not the ones after it. Single values of the
 * wrong kind are noted by ConfigNode in the same fault list.
 */
#include "game/data/ArmyConfig.h"

#include <memory>

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace {
void Report(std::vector<ContentFault>* faults, ContentFault f) {
    if (faults) {
        faults->push_back(std::move(f));
    } else {
        engine::log::error(f.file, ": ", f.key.empty() ? "(document)" : f.key, ": ", f.reason);
    }
}

// Reads a resource as parsed text; a missing file or a syntax error becomes one fault.
bool Load(std::string_view path, const std::string& fromFile, const std::string& fromKey, std::vector<ContentFault>* faults,
          ConfigNode& out) {
    const std::string file = std::string(path) + ".json";
    try {
        out = ConfigNode::Parse(engine::resources::text(path), file, faults);
        return true;
    } catch (const engine::resources::ResourceError& e) {
        // A missing file is blamed on the place that names it, such as "Troops[2].filePath" in the
        // index, since the path there may be what is wrong. The top-level files have no such place
        // and are named themselves.
        Report(faults, {fromFile.empty() ? file : fromFile, fromKey, e.what()});
    } catch (const engine::ContentError& e) {
        Report(faults, {file, e.key(), e.reason()});
    }
    return false;
}
}  // namespace

ArmyConfig& ArmyConfig::Instance() { return engine::Current<ArmyConfig>::get("troop tables"); }

void ArmyConfig::InitTroopData(std::string_view filePath, std::vector<ContentFault>* faults) {
    // ConfigNode has no default constructor, so an empty document stands in until Load assigns the
    // parsed one.
    ConfigNode index = ConfigNode::Parse("{}", "");
    if (!Load(filePath, "", "", faults, index)) return;
    for (const ConfigNode& entry : index["Troops"].Items()) {
        // Kept as a node and not just as text, because its key path goes into the fault here and
        // into Load's report of a missing file.
        const ConfigNode pathNode = entry["filePath"];
        const std::string troopPath = pathNode.String();
        if (troopPath.empty()) {
            pathNode.Fault("the troop file path is missing");
            continue;
        }
        ConfigNode file = ConfigNode::Parse("{}", "");
        if (!Load(troopPath, index.File(), pathNode.Path(), faults, file)) continue;
        TroopConfig troop;
        // "UnlockCost" is optional: a value that is not a number reads as 0 without complaint.
        const ConfigNode unlock = file["UnlockCost"];
        troop.SetupBaseInfo(file["id"].Int(), static_cast<ArmyType>(file["Type"].Int()), file["name"].String(),
                            file["description"].String(), file["spritePath"].String(), file["GOPath"].String(),
                            unlock.IsNumber() ? unlock.Int() : 0);
        if (!troop.SetupDictionary(file)) {
            Report(faults, {file.File(), "levelConfig", "no entry for level 1; the troop is left out"});
            continue;
        }
        nArmyConfig.push_back(std::move(troop));
    }
}

void ArmyConfig::InitFormData(std::string_view filePath, std::vector<ContentFault>* faults) {
    ConfigNode file = ConfigNode::Parse("{}", "");
    if (!Load(filePath, "", "", faults, file)) return;
    for (const ConfigNode& entry : file["Forms"].Items()) {
        // Unlike a troop, a formation has no check that can leave it out: each element of "Forms"
        // adds one entry.
        FormConfig form;
        form.Init(entry);
        mFormConfig.push_back(std::move(form));
    }
}

const TroopConfig* ArmyConfig::GetTroopConfigById(int id) const {
    for (const auto& t : nArmyConfig) {
        if (t.GetId() == id) return &t;
    }
    return nullptr;
}

const TroopConfig* ArmyConfig::GetTroopConfigByName(std::string_view name) const {
    for (const auto& t : nArmyConfig) {
        if (t.GetName() == name) return &t;
    }
    return nullptr;
}

const FormConfig* ArmyConfig::GetFormConfigById(int formId) const {
    for (const auto& f : mFormConfig) {
        if (f.GetId() == formId) return &f;
    }
    return nullptr;
}
