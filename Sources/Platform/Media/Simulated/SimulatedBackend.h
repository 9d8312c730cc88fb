#pragma once

#include "Platform/Media/AudioSession.h"
#include "Platform/Media/MediaBackend.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/Simulated/SimulatedAsset.h"
#include "Platform/Media/Simulated/SimulatedPlayer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zuvo::media {

/// An audio session that can be told to refuse, and that records what it was asked.
class SimulatedAudioSession final : public AudioSession {
public:
    /// Null makes the step succeed again.
    void setActivationError(ErrorPtr error) { activationError_ = std::move(error); }
    void setCategoryError(ErrorPtr error) { categoryError_ = std::move(error); }
    const std::vector<std::string>& calls() const { return calls_; }

protected:
    ErrorPtr applyActive(bool active, SetActiveOptions options) override;
    ErrorPtr applyCategory(Category category) override;

private:
    ErrorPtr activationError_;
    ErrorPtr categoryError_;
    std::vector<std::string> calls_;
};

/// The scriptable media backend for deterministic tests on the virtual clock: players and
/// assets do nothing by themselves beyond the rules of `SimulatedPlayer`; the test makes items
/// ready or failed, answers key loading, completes seeks and moves time. Every call the layer
/// makes on it is recorded in `calls()` ("player0.setRate(1)", "asset0.create(URL,hls)",
/// "asset0.load", ...; an asset's content type is "hls" or "file", as the caller said or its URL
/// suggested).
class SimulatedBackend final : public MediaBackend, public std::enable_shared_from_this<SimulatedBackend> {
public:
    /// Makes one and installs it.
    static std::shared_ptr<SimulatedBackend> install();

    std::string name() const override { return "simulated"; }
    std::unique_ptr<AssetBackend> makeAssetBackend(const std::shared_ptr<Asset>& asset) override;
    std::shared_ptr<PlayerBackend> makePlayerBackend(PlayerBackendDelegate& delegate,
                                                     std::shared_ptr<VideoOutput> output) override;
    std::shared_ptr<AudioSession> audioSession() override { return audioSession_; }
    const std::shared_ptr<SimulatedAudioSession>& simulatedAudioSession() const { return audioSession_; }

    /// Loads of assets at `url` made from now on are answered with `description`.
    void script(const std::string& url, AssetDescription description);
    /// A playable asset of `durationSeconds` with one video track of `width`x`height`.
    static AssetDescription playableDescription(double durationSeconds, double width = 640, double height = 360);

    const std::vector<std::shared_ptr<SimulatedPlayer>>& players() const { return players_; }
    /// The backend of `player`; null when it was not made by this backend.
    std::shared_ptr<SimulatedPlayer> backendOf(const Player& player) const;
    std::shared_ptr<SimulatedPlayer> lastPlayer() const { return players_.empty() ? nullptr : players_.back(); }

    /// The backends of the assets made so far; `assetBackendOf` finds one by its asset.
    std::vector<SimulatedAsset*> assets() const;
    SimulatedAsset* assetBackendOf(const Asset& asset) const;
    SimulatedAsset* lastAsset() const;

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    void record(const std::string& call) { calls_.push_back(call); }

    std::shared_ptr<SimulatedAudioSession> audioSession_ = std::make_shared<SimulatedAudioSession>();
    std::map<std::string, AssetDescription> scripts_;
    std::vector<std::shared_ptr<SimulatedPlayer>> players_;
    std::vector<std::pair<std::weak_ptr<Asset>, SimulatedAsset*>> assets_;
    std::vector<std::string> calls_;
};

}  // namespace zuvo::media
