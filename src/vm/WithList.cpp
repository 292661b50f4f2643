#include "vm/WithList.h"

#include "vm/Instance.h"

namespace {

InstanceLink s_Head = {&s_Head, &s_Head, nullptr, nullptr};

void Unlink(InstanceLink* link) {
    link->prev->next = link->next;
    link->next->prev = link->prev;
    link->next = link->prev = link;
    link->owner = nullptr;
}

}  // namespace

void WithList_Reset() {
    while (s_Head.next != &s_Head) Unlink(s_Head.next);
}

bool WithList_Gather(CInstance* inst) {
    InstanceLink* link = &inst->withLink;
    const bool listed = link->owner == &s_Head;
    if (listed) Unlink(link);
    link->prev = s_Head.prev;
    link->next = &s_Head;
    s_Head.prev->next = link;
    s_Head.prev = link;
    link->owner = &s_Head;
    return listed;
}

void WithList_Add(CInstance* inst) { WithList_Gather(inst); }

void WithList_Detach(CInstance* inst) {
    if (inst->withLink.owner == &s_Head) Unlink(&inst->withLink);
}

CInstance* WithList_Next(const CInstance* inst) {
    const InstanceLink* link = inst ? inst->withLink.next : s_Head.next;
    return link == &s_Head ? nullptr : link->instance;
}

int WithList_Count() {
    int n = 0;
    for (const InstanceLink* l = s_Head.next; l != &s_Head; l = l->next) ++n;
    return n;
}
