#pragma once
// A view member holding one int, 0 until set; nothing sets it.
class CIntHolder {
public:
    virtual ~CIntHolder() = default;

    // Stores n and gives it back.
    int SetValue(int n) {
        m_nValue = n;
        return m_nValue;
    }
    int GetValue() const { return m_nValue; }

private:
    int m_nValue = 0;
};
