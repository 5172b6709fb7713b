/*
 * Lists the library names of the offered media types in a table, keeps an ordered list of picks
 * under a maximum, and hands the picks over as name, type and path records. viewDidLoad fills
 * m_names once. toggleItem is the only place the picks change, and each change updates the count
 * label and reloads the table. confirm and cancel post their hooks to the main run loop through
 * whileAlive with a weak reference to the picker, and each hook is checked for emptiness before it
 * is called.
 */
#include "platform/widgets/MultiImagePicker.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ImagePickerController.h"

namespace {
constexpr double kBarHeight = 64;
constexpr double kRowHeight = 44;
constexpr const char* kRowIdentifier = "item";
}  // namespace

// Reads the file on every call with nothing cached; null for a movie.
ImagePtr PickedMediaInfo::originalImage() const {
    if (mediaType != PickedMediaType::Image)
        return nullptr;
    return Image::fromFile(path);
}

bool MultiImagePicker::offers(PickedMediaType type) const {
    return std::find(mediaTypes.begin(), mediaTypes.end(), type) != mediaTypes.end();
}

// Asks libraryNames for movies only when movies are offered, then filters each name by its own
// type. When only movies are offered, the pictures are dropped.
void MultiImagePicker::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    m_names.clear();
    for (const auto& name : ImagePickerController::libraryNames(offers(PickedMediaType::Movie))) {
        const bool movie = ImagePickerController::isMovieName(name);
        if (offers(movie ? PickedMediaType::Movie : PickedMediaType::Image))
            m_names.push_back(name);
    }
    buildBar();
    const Size screen = Window::screenSize();
    m_table = make<TableView>(Rect{0, kBarHeight, screen.width, screen.height - kBarHeight});
    m_table->setRowHeight(kRowHeight);
    m_table->dataSource = as<MultiImagePicker>();
    m_table->delegate = as<MultiImagePicker>();
    view()->addSubview(m_table);
}

// Cancel sits on the left, the count title in the middle and confirm on the right. showCount runs
// here because m_count has only just been created.
void MultiImagePicker::buildBar() {
    const double width = Window::screenSize().width;
    auto bar = View::create(Rect{0, 0, width, kBarHeight});
    bar->setBackgroundColor(Color::white(0.97));
    view()->addSubview(bar);

    auto cancelButton = make<Button>(Rect{10, 20, 60, 44});
    cancelButton->setTitle("取消");
    cancelButton->setTitleColor(Color::systemBlue());
    cancelButton->addTarget(ControlEvent::TouchUpInside,
                            whileAlive(weakAs<MultiImagePicker>(), &MultiImagePicker::cancel));
    bar->addSubview(cancelButton);

    m_count = make<Label>(Rect{80, 20, width - 160, 44});
    m_count->setTextAlignment(TextAlignment::Center);
    m_count->setFont(Font::boldSystem(17));
    bar->addSubview(m_count);
    showCount();

    auto confirmButton = make<Button>(Rect{width - 70, 20, 60, 44});
    confirmButton->setTitle(kConfirmTitle);
    confirmButton->setTitleColor(Color::systemBlue());
    confirmButton->addTarget(ControlEvent::TouchUpInside,
                             whileAlive(weakAs<MultiImagePicker>(), &MultiImagePicker::confirm));
    bar->addSubview(confirmButton);
}

// Does nothing before buildBar. After any pick it shows the number picked over
// maximumNumberOfSelection, for example 3/100.
void MultiImagePicker::showCount() {
    if (!m_count)
        return;
    m_count->setText(m_picked.empty() ? "照片"
                                      : "已选 " + std::to_string(m_picked.size()) + "/" +
                                            std::to_string(maximumNumberOfSelection));
}

// Ignores names not on offer. Removing a picked name moves each later pick up one place in the
// order. An unpicked name is appended only while fewer than the maximum are picked. Otherwise
// nothing changes and nothing is redrawn, so a maximum of zero or less refuses every pick.
void MultiImagePicker::toggleItem(const std::string& name) {
    if (std::find(m_names.begin(), m_names.end(), name) == m_names.end())
        return;
    auto picked = std::find(m_picked.begin(), m_picked.end(), name);
    if (picked != m_picked.end()) {
        m_picked.erase(picked);
    } else if (static_cast<int>(m_picked.size()) < maximumNumberOfSelection) {
        m_picked.push_back(name);
    } else {
        return;
    }
    showCount();
    if (m_table)
        m_table->reloadData();
}

// Builds the infos in pick order against the current folder, typing each item by its extension.
// The infos are captured by value, so picks changed after confirm do not alter what the hook
// receives.
void MultiImagePicker::confirm() {
    const std::string folder = ImagePickerController::photoLibraryFolder();
    std::vector<PickedMediaInfo> infos;
    infos.reserve(m_picked.size());
    for (const auto& name : m_picked) {
        PickedMediaInfo info;
        info.mediaType = ImagePickerController::isMovieName(name) ? PickedMediaType::Movie
                                                                  : PickedMediaType::Image;
        info.name = name;
        // Only names of the listed folder: a name cannot reach outside it.
        info.path = folder + "/" + name;
        infos.push_back(std::move(info));
    }
    RunLoop::main().dispatch(
        whileAlive(weakAs<MultiImagePicker>(), [infos](MultiImagePicker& self) {
            if (self.onImagesPicked)
                self.onImagesPicked(infos);
        }));
}

void MultiImagePicker::cancel() {
    RunLoop::main().dispatch(whileAlive(weakAs<MultiImagePicker>(), [](MultiImagePicker& self) {
        if (self.onImagePickCancel)
            self.onImagePickCancel();
    }));
}

int MultiImagePicker::numberOfRows(TableView&, int) {
    return static_cast<int>(m_names.size());
}

// The detail text is the item's 1-based place in the pick order, shown with a checkmark. An
// unpicked item gets an empty detail and no accessory.
TableViewCellPtr MultiImagePicker::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = table.dequeueReusableCell(kRowIdentifier);
    if (!cell)
        cell = make<TableViewCell>(TableViewCellStyle::Value1, kRowIdentifier);
    const std::string& name = m_names.at(static_cast<std::size_t>(path.row));
    cell->textLabel()->setText(name);
    auto picked = std::find(m_picked.begin(), m_picked.end(), name);
    cell->detailTextLabel()->setText(
        picked == m_picked.end() ? "" : std::to_string(picked - m_picked.begin() + 1));
    cell->setAccessoryType(picked == m_picked.end() ? TableViewCellAccessory::None
                                                    : TableViewCellAccessory::Checkmark);
    return cell;
}

// Deselects at once; a row outside m_names is ignored.
void MultiImagePicker::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path);
    if (path.row >= 0 && path.row < static_cast<int>(m_names.size()))
        toggleItem(m_names[static_cast<std::size_t>(path.row)]);
}
