/*
 * Simulates an ad network with timers that advance only through Update. Init starts the
 * initialisation wait, after which both slots load independently and retry until filled. Showing
 * an advertisement takes it from its slot, starts the replacement load and fires onShown; Close
 * ends it and fires the hidden and closed hooks. All randomness comes from one seeded generator,
 * so the same seed and call order repeat the same draws on a given build.
 */
#include "ads_analytics/TestAdNetwork.h"

#include <algorithm>
#include <cmath>

TestAdNetwork::TestAdNetwork(const AdsConfig& config)
    : config_(config), random_(config.flakySeed) {}

void TestAdNetwork::Init() {
    // A second call must not restart the wait or throw away loaded advertisements.
    if (initStarted_) return;
    initStarted_ = true;
    initWait_ = config_.initSeconds;
    if (initWait_ <= 0.0f) {
        initialized_ = true;
        StartLoad(rewarded_, config_.loadSeconds);
        StartLoad(interstitial_, config_.loadSeconds);
    }
}

void TestAdNetwork::StartLoad(Slot& slot, float after) {
    slot.loaded = false;
    slot.wait = after;
    // A load that takes no time settles at once, so "always" is ready right away.
    if (slot.wait <= 0.0f) StepSlot(slot, 0.0f);
}

void TestAdNetwork::StepSlot(Slot& slot, float dt) {
    if (slot.loaded) return;
    slot.wait -= dt;
    // Time past the deadline is not carried over: a retry starts again from the full retrySeconds.
    if (slot.wait > 0.0f) return;
    if (Fills()) {
        slot.loaded = true;
    } else {
        // No fill: try again later; a zero retry would spin, so wait a frame at least.
        slot.wait = config_.retrySeconds > 0.0f ? config_.retrySeconds : 1e-6f;
    }
}

bool TestAdNetwork::Fills() {
    switch (config_.mode) {
        case AdNetworkMode::Always:
            return true;
        case AdNetworkMode::Never:
            return false;
        case AdNetworkMode::Flaky:
            // The draw lies in [0, 1), so a rate of 0 never fills and a rate of 0.25 fills about
            // one attempt in four.
            return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) <
                   config_.flakyFillRate;
    }
    return false;
}

bool TestAdNetwork::ShowFails() {
    if (config_.mode != AdNetworkMode::Flaky) return false;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < config_.flakyShowFailRate;
}

void TestAdNetwork::Update(float dt) {
    if (initStarted_ && !initialized_) {
        initWait_ -= dt;
        if (initWait_ <= 0.0f) {
            initialized_ = true;
            StartLoad(rewarded_, config_.loadSeconds);
            StartLoad(interstitial_, config_.loadSeconds);
        }
        // The frame that finishes initialisation does not also count towards the load waits.
        return;
    }
    if (!initialized_) return;
    StepSlot(rewarded_, dt);
    StepSlot(interstitial_, dt);
    if (showing_ == Format::None) return;
    elapsed_ += dt;
    remaining_ = std::max(0.0f, remaining_ - dt);
    if (showing_ == Format::Rewarded && remaining_ <= 0.0f && !rewardEarned_) {
        // Set before the callback so the reward is reported once per showing, although remaining_
        // stays at 0 on later frames.
        rewardEarned_ = true;
        if (onUserEarnedReward) onUserEarnedReward();
    }
}

bool TestAdNetwork::IsRewardedReady() const {
    return initialized_ && showing_ == Format::None && rewarded_.loaded;
}

bool TestAdNetwork::IsInterstitialReady() const {
    return initialized_ && showing_ == Format::None && interstitial_.loaded;
}

bool TestAdNetwork::IsBannerReady() const {
    return initialized_ && config_.mode != AdNetworkMode::Never;
}

void TestAdNetwork::ShowRewarded() {
    // ShowFails is evaluated only for a ready advertisement, so a refused request uses up no
    // random draw.
    if (!IsRewardedReady() || ShowFails()) {
        if (rewarded_.loaded) StartLoad(rewarded_, config_.loadSeconds);
        if (onRewardedFailedToShow) onRewardedFailedToShow();
        return;
    }
    showing_ = Format::Rewarded;
    showingUnit_ = config_.rewardedUnit;
    remaining_ = config_.rewardedSeconds;
    elapsed_ = 0.0f;
    rewardEarned_ = false;
    // The replacement may load while this one is on screen, but IsRewardedReady stays false until
    // showing_ is None again.
    StartLoad(rewarded_, config_.loadSeconds);
    if (onShown) onShown();
}

void TestAdNetwork::ShowInterstitial() {
    if (!IsInterstitialReady()) return;
    showing_ = Format::Interstitial;
    showingUnit_ = config_.interstitialUnit;
    remaining_ = config_.interstitialSeconds;
    elapsed_ = 0.0f;
    StartLoad(interstitial_, config_.loadSeconds);
    // Fired last, so a listener that reads the network at once sees the new format and countdown.
    if (onShown) onShown();
}

void TestAdNetwork::ShowBanner() {
    if (IsBannerReady()) bannerShown_ = true;
}

int TestAdNetwork::Countdown() const {
    // Rounding up keeps 0 for a finished countdown: 14.2 seconds left gives 15, and 0.1 gives 1.
    return showing_ == Format::None ? 0 : static_cast<int>(std::ceil(remaining_));
}

bool TestAdNetwork::CanClose() const {
    if (showing_ == Format::Rewarded) return true;
    if (showing_ == Format::Interstitial) return elapsed_ >= config_.interstitialCloseAfter;
    return false;
}

bool TestAdNetwork::Close() {
    if (!CanClose()) return false;
    // The format is remembered and the state cleared before any hook runs, so a listener finds
    // nothing showing and may start the next advertisement.
    const Format closed = showing_;
    showing_ = Format::None;
    showingUnit_.clear();
    remaining_ = 0.0f;
    if (onHidden) onHidden();
    if (closed == Format::Rewarded) {
        if (onRewardedClosed) onRewardedClosed();
    } else if (onInterstitialClosed) {
        onInterstitialClosed();
    }
    return true;
}
