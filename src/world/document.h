#pragma once
#include <string>
#include <utility>

// The little the simulation needs of a document: a modified flag and the path
// it was loaded from or saved to.
class CDocument {
public:
    virtual ~CDocument() = default;

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true)
    {
        if (m_modified != modified) {
            m_modified = modified;
            ModifiedChanged(modified);
        }
    }
    const std::string& GetPathName() const { return m_pathName; }
    void SetPathName(const std::string& path) { m_pathName = path; }
    void SetPathName(std::string&& path) noexcept { m_pathName = std::move(path); }

protected:
    // Called after the modified flag took a new value.
    virtual void ModifiedChanged(bool modified) { (void)modified; }

private:
    bool m_modified = false;
    std::string m_pathName;
};
