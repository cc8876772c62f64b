#pragma once
// A throw-away content folder and data folder per test, and a fresh game context, so no test sees
// another's tables or saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Calendar.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/app/GameContext.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/PlayerProfile.h"
#include "game/features/DailyMissionSystem.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/SocialManager.h"

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::set_stderr_enabled(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mRoot = std::filesystem::temp_directory_path() /
                ("pl_data_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(Content());
        engine::set_data_dir(Data());
        engine::resources::set_content_root(Content());
        mContext.emplace();
    }
    void TearDown() override {
        mContext.reset();  // joins the services' thread before the folders go
        engine::Calendar::set_override(std::nullopt);
        engine::resources::set_content_root({});
        std::filesystem::remove_all(mRoot);
        engine::log::set_stderr_enabled(true);
    }

    // The next start of the game: a fresh context (nothing kept but the folders), with scripted
    // outside services when given.
    void Restart(std::unique_ptr<AppServices> services = nullptr) {
        mContext.reset();
        mContext.emplace(std::move(services));
    }
    // The profile read again from the save, the rest of the run kept.
    void ReloadProfile() {
        Context().Data().ReplaceProfile(std::make_unique<PlayerProfile>());
        PlayerProfile::Instance().LoadData();
    }
    GameContext& Context() { return *mContext; }

    std::filesystem::path Content() const { return mRoot / "content"; }
    std::filesystem::path Data() const { return mRoot / "data"; }

    // Writes <content>/<resourcePath>.json.
    void Resource(const std::string& resourcePath, const std::string& text) const {
        const auto file = Content() / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Points the content at the shipped content/ folder.
    static std::filesystem::path Shipped() {
        const char* env = std::getenv("PL_CONTENT_DIR");
        return env && *env ? std::filesystem::path(env) : std::filesystem::path(PL_SOURCE_DIR) / "content";
    }

private:
    std::filesystem::path mRoot;
    std::optional<GameContext> mContext;
};
