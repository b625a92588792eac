// PoolList: an intrusive, allocation-free doubly linked list for the pooled command objects
// (orders, actions, world-state properties). A pooled object sits in at most one list at a time
// (its pool's unused queue or its factory's in-use list), so one pair of links per object is enough.
// T befriends PoolList<T> and has `T* m_PoolPrev` and `T* m_PoolNext`, both initially null.
#pragma once

#include <cassert>

namespace game {

template <class T>
class PoolList {
public:
    T* Front() const { return m_Head; }
    int Count() const { return m_Count; }
    bool IsEmpty() const { return m_Head == nullptr; }

    void PushBack(T* item) {
        assert(item && !item->m_PoolPrev && !item->m_PoolNext && m_Head != item);
        item->m_PoolPrev = m_Tail;
        if (m_Tail)
            m_Tail->m_PoolNext = item;
        else
            m_Head = item;
        m_Tail = item;
        ++m_Count;
    }

    T* PopFront() {
        T* item = m_Head;
        if (item)
            Remove(item);
        return item;
    }

    // The item must be in this list.
    void Remove(T* item) {
        assert(item && m_Count > 0);
        if (item->m_PoolPrev)
            item->m_PoolPrev->m_PoolNext = item->m_PoolNext;
        else
            m_Head = item->m_PoolNext;
        if (item->m_PoolNext)
            item->m_PoolNext->m_PoolPrev = item->m_PoolPrev;
        else
            m_Tail = item->m_PoolPrev;
        item->m_PoolPrev = nullptr;
        item->m_PoolNext = nullptr;
        --m_Count;
    }

    // Visits the items from the front; the visitor must not change the list.
    template <class F>
    void ForEach(F&& visit) const {
        for (T* item = m_Head; item; item = item->m_PoolNext)
            visit(*item);
    }

private:
    T* m_Head = nullptr;
    T* m_Tail = nullptr;
    int m_Count = 0;
};

}  // namespace game
