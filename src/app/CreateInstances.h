#pragma once
// The manager singletons in the one order they are made at start-up and the
// orders they go in at shut-down. The managers below the shell are made
// here; those above it are installed by the program with SetCreationStep
// before start-up. A step nobody installed belongs to a subsystem not built
// yet and is skipped.
#include <functional>
#include <string>
#include <vector>

struct CreateInstancesResult {
    bool ok = true;
    std::string text = "good";
};

struct CreationStep {
    std::string key;       // the manager's class name
    std::string failText;  // shown in the "ERROR" box; empty: the step cannot end start-up
    std::function<bool()> create;
    std::function<void()> destroy;
};

// The 32 steps in their order.
const std::vector<CreationStep>& GetCreationSteps();
// Replaces a step's creator and destroyer; false for an unknown key.
bool SetCreationStep(const std::string& key, std::function<bool()> create, std::function<void()> destroy);
// Puts every step back as the shell makes it.
void ResetCreationSteps();

// Runs the creators in order up to the first that answers false.
CreateInstancesResult CreateInstances();
// Shut-down's two destroy passes, both after the asynchronous work is
// drained and stopped: six content and sign managers, then the rest.
void DestroyEarlyInstances();
void DestroyLateInstances();
// The keys of each pass in order.
const std::vector<std::string>& EarlyDestroyOrder();
const std::vector<std::string>& LateDestroyOrder();
