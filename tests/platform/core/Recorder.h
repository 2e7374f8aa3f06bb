#pragma once
// Test components that write every hook they receive into one shared journal.

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"

namespace velkor::testing {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
   public:
    // The label a new recorder takes, so hooks that run inside AddComponent are already labelled.
    static inline std::string nextLabel = "r";
    Recorder() : label(nextLabel) {}
    std::string label;
    Ref<GameObject> target;
    Ref<Recorder> peer;
    int count = 0;
    // Called once from the first Update, if set (objects created during an update).
    std::function<void(Recorder&)> onFirstUpdate;

    static void Reflect(TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label)
            .Field("target", &Recorder::target)
            .Field("peer", &Recorder::peer)
            .Field("count", &Recorder::count)
            .Method("Bump", &Recorder::Bump)
            .Method("Add", &Recorder::Add);
    }

    void Bump() { ++count; }
    int Add(int a, int b) { return a + b + count; }

    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (onFirstUpdate) {
            auto f = std::move(onFirstUpdate);
            onFirstUpdate = nullptr;
            f(*this);
        }
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

    void Log(const char* hook) const { Journal().push_back(label + "." + hook); }
};

inline void RegisterTestTypes() {
    TypeRegistry::Register<Recorder>("Recorder");
}

// Journal entries of one label, in order.
inline std::vector<std::string> EntriesOf(const std::string& label) {
    std::vector<std::string> out;
    for (const auto& e : Journal())
        if (e.rfind(label + ".", 0) == 0) out.push_back(e.substr(label.size() + 1));
    return out;
}

}  // namespace velkor::testing
