#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/net/HttpRequestManager.h"
#include "tests/support/FakeWebService.h"

// What a request's callbacks reported.
struct Outcome {
    int successes = 0;
    int failures = 0;
    Value answer;
    HttpError error;
    bool offMainThread = false;

    int calls() const { return successes + failures; }
};

// Manual clock, a fake service on loopback, and callbacks that record into an Outcome.
class NetTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformReset::resetAll(); }

    void TearDown() override {
        service.stop();
        PlatformReset::resetAll();
    }

    HttpRequestManager::Success onSuccess(const std::shared_ptr<Outcome>& outcome) {
        return [outcome, main = m_mainThread](const Value& answer) {
            outcome->offMainThread |= std::this_thread::get_id() != main;
            ++outcome->successes;
            outcome->answer = answer;
        };
    }

    HttpRequestManager::Failure onFailure(const std::shared_ptr<Outcome>& outcome) {
        return [outcome, main = m_mainThread](const HttpError& error) {
            outcome->offMainThread |= std::this_thread::get_id() != main;
            ++outcome->failures;
            outcome->error = error;
        };
    }

    // Starts a GET whose callbacks record into the returned outcome.
    std::shared_ptr<Outcome> get(const HttpRequestManagerPtr& manager, const std::string& path,
                                 const Value& parameters = Value()) {
        auto outcome = std::make_shared<Outcome>();
        manager->GET(service.url(path), parameters, onSuccess(outcome), onFailure(outcome));
        return outcome;
    }

    // Runs the loop until the condition holds, waiting for posted work without
    // sleeping (settle() would wait for held requests too). False after the limit.
    static bool runUntil(const std::function<bool()>& done, double maxRealSeconds = 5) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
        RunLoop::main().runUntilIdle();
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            RunLoop::main().waitForEvents(0.05);
            RunLoop::main().runUntilIdle();
        }
        return true;
    }

    static HttpRequestManagerPtr rawManager() {
        auto manager = HttpRequestManager::manager();
        manager->responseSerialization = ResponseSerialization::Raw;
        return manager;
    }

    static std::string text(const Value& data) {
        const Bytes bytes = data.bytes();
        return std::string(bytes.begin(), bytes.end());
    }

    FakeWebService service;

private:
    std::thread::id m_mainThread = std::this_thread::get_id();
};
