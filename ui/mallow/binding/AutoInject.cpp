#include "ui/mallow/binding/AutoInject.h"

namespace MallowFramework {

void AutoInject::ScanAllChild(engine::GameObject* go, const std::function<void(engine::GameObject*)>& callback)
{
    if (go == nullptr) {
        return;
    }
    callback(go);
    for (int i = 0; i < go->ChildCount(); ++i) {
        ScanAllChild(go->Child(i), callback);
    }
}

void AutoInject::BeginInject(engine::GameObject* root, AutoInjectTable& dic)
{
    ScanAllChild(root, [&](engine::GameObject* go) {
        const std::string key = go == root ? std::string() : go->Name();
        if (std::vector<AutoInjectAttribute>* marks = dic.Find(key)) {
            for (const AutoInjectAttribute& mark : *marks) {
                if (mark.fi) {
                    mark.fi(go);
                }
            }
        }
    });
    dic.Clear();
}

} // namespace MallowFramework
