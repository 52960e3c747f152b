// A page of patients into the patients table and its first paint, beside a
// bare QTableView over the same strings: the table must stay within twice
// the bare view's time at every page size.
#include "BenchSupport.h"
#include "patients/list/PatientListState.h"
#include "patients/list/PatientsTable.h"
#include "standin/PatientStore.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <array>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr QSize windowSize(1100, 720);

// The page as the list's reader hands it over, from the stand-in's patients.
PagedApiResult<PatientListItem> pageOf(int rows)
{
    standin::Practice practice;
    const standin::PatientStore store(practice);
    PagedApiResult<PatientListItem> page;
    page.succeeded = true;
    page.currentPage = 1;
    page.totalPages = 1;
    page.totalCount = rows;
    page.pageSize = rows;
    page.data.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const standin::StoredPatient &p = store.patients.at(i % store.patients.size());
        PatientListItem item;
        item.id = i + 1;
        item.firstName = p.firstName;
        item.lastName = p.lastName;
        item.birthday = p.birthday.value_or(QDate());
        page.data.append(item);
    }
    return page;
}

using Strings = std::vector<std::array<QString, 5>>;

// The same texts the table shows, cell by cell.
Strings stringsOf(const PagedApiResult<PatientListItem> &page)
{
    Strings out;
    out.reserve(page.data.size());
    for (const PatientListItem &item : page.data) {
        const PatientRow row = PatientRow::fromItem(item);
        out.push_back({QString::number(row.id), row.lastName, row.firstName, row.birthday, QString()});
    }
    return out;
}

// The least a table model can be.
class StringsModel : public QAbstractTableModel
{
public:
    explicit StringsModel(const Strings &rows) : m_rows(rows) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_rows[size_t(index.row())][size_t(index.column())];
    }

private:
    const Strings &m_rows;
};

struct Input
{
    PagedApiResult<PatientListItem> page;
    Strings strings;
};

const Input &inputOf(int rows)
{
    static std::map<int, Input> inputs;
    auto it = inputs.find(rows);
    if (it == inputs.end()) {
        Input input{pageOf(rows), {}};
        input.strings = stringsOf(input.page);
        it = inputs.emplace(rows, std::move(input)).first;
    }
    return it->second;
}

// The page stored in a list state, the table made over it, shown and painted once.
void intoPatientsTable(const Input &input)
{
    PatientListState state;
    state.storePage(input.page);
    PatientsTable table(state);
    table.resize(windowSize);
    table.show();
    const QPixmap frame = table.grab();
    benchmark::DoNotOptimize(frame);
}

void intoBareView(const Input &input)
{
    StringsModel model(input.strings);
    QTableView view;
    view.setModel(&model);
    view.resize(windowSize);
    view.show();
    const QPixmap frame = view.grab();
    benchmark::DoNotOptimize(frame);
}

void patientsTable(benchmark::State &state)
{
    const Input &input = inputOf(int(state.range(0)));
    for (auto _ : state)
        intoPatientsTable(input);
}

void bareTableView(benchmark::State &state)
{
    const Input &input = inputOf(int(state.range(0)));
    for (auto _ : state)
        intoBareView(input);
}

BENCHMARK(patientsTable)->Arg(10)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(bareTableView)->Arg(10)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreenPlatform();
    QApplication app(argc, argv);
    bench::runRegisteredBenchmarks(argc, argv);

    std::printf("\n%8s %16s %16s %8s %6s\n", "rows", "PatientsTable", "bare QTableView", "ratio", "goal");
    for (int rows : {10, 1000, 50000}) {
        const Input &input = inputOf(rows);
        const int runs = rows >= 50000 ? 7 : 31;
        // One of each first, so that neither pays for the first polish alone.
        intoPatientsTable(input);
        intoBareView(input);
        const auto [ours, bare] =
            bench::alternateMedians([&] { intoPatientsTable(input); }, [&] { intoBareView(input); }, runs);
        const double store = bench::medianMilliseconds(
            [&] {
                PatientListState state;
                state.storePage(input.page);
                benchmark::DoNotOptimize(state);
            },
            runs);
        std::printf("%8d %13.2f ms %13.2f ms %7.2fx %5.1fx   (of which rows from the page: %.2f ms)\n", rows, ours,
                    bare, ours / bare, 2.0, store);
    }
    return 0;
}
