#pragma once
#include <functional>
#include <string>
#include <utility>

class DrawSurface;

// Where a document draws outside a paint: the view lends it a drawing surface
// on its window for the time of one call.
class DocumentView {
public:
    virtual ~DocumentView() = default;
    virtual void WithClientSurface(const std::function<void(DrawSurface&)>& draw) = 0;
};

// The little the simulation needs of a document: a modified flag, the path it
// was loaded from or saved to, and the view it is shown in.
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

    DocumentView* GetView() const { return m_view; }
    void SetView(DocumentView* view) { m_view = view; }

protected:
    // Called after the modified flag took a new value.
    virtual void ModifiedChanged(bool modified) { (void)modified; }

private:
    bool m_modified = false;
    std::string m_pathName;
    DocumentView* m_view = nullptr;
};
