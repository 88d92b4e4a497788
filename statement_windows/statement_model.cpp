// The statement's table model, its totals model and the undo commands behind every change.
#include "statement_windows/statement_model.h"

#include "calc/materials.h"
#include "calc/number_rules.h"
#include "files/statement_sheet.h"

#include <QUndoCommand>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

class AddCommand : public QUndoCommand {
public:
    AddCommand(StatementModel *model, const QString &text, StatementPosition position, int row)
        : QUndoCommand(text)
        , m_model(model)
        , m_position(std::move(position))
        , m_row(row)
    {
    }
    void redo() override { m_model->insertPositions(m_row, { m_position }); }
    void undo() override { m_model->takePositions(m_row, 1); }

private:
    StatementModel *m_model;
    StatementPosition m_position;
    int m_row;
};

// Deleting positions: the rows are taken and put back as runs of neighbours, so deleting the
// whole statement is one step of the list and of the views, not one per row.
class RemoveCommand : public QUndoCommand {
public:
    RemoveCommand(StatementModel *model, QList<int> rows)
        : QUndoCommand(u"Удаление позиции"_s)
        , m_model(model)
    {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (int row : rows) {
            if (!m_runs.empty() && m_runs.back().first + m_runs.back().count == row)
                ++m_runs.back().count;
            else
                m_runs.push_back({ row, 1, {} });
        }
    }
    void redo() override
    {
        StatementModel::ChangeBatch batch(m_model);
        for (auto it = m_runs.rbegin(); it != m_runs.rend(); ++it)
            it->taken = m_model->takePositions(it->first, it->count);
    }
    void undo() override
    {
        StatementModel::ChangeBatch batch(m_model);
        for (Run &run : m_runs)
            m_model->insertPositions(run.first, std::move(run.taken));
    }

private:
    struct Run {
        int first; // the row of the run's first position before any is taken
        int count;
        std::vector<StatementPosition> taken;
    };
    StatementModel *m_model;
    std::vector<Run> m_runs; // ascending
};

// An edit of one position's name or count: the new and the previous value, and how either is
// put in place.
template <typename Value> class EditCommand : public QUndoCommand {
public:
    EditCommand(
        const QString &text, Value value, Value previous, std::function<void(const Value &)> apply)
        : QUndoCommand(text)
        , m_value(std::move(value))
        , m_previous(std::move(previous))
        , m_apply(std::move(apply))
    {
    }
    void redo() override { m_apply(m_value); }
    void undo() override { m_apply(m_previous); }

private:
    Value m_value, m_previous;
    std::function<void(const Value &)> m_apply;
};

} // namespace

StatementModel::StatementModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_separator(decimalSeparator())
{
}

void StatementModel::addPosition(const Calculation &calculation)
{
    m_undo.push(new AddCommand(this, u"Добавление позиции"_s,
        StatementPosition { calculation, QString(), 1 }, rowCount()));
}

void StatementModel::duplicatePosition(int row)
{
    if (row >= 0 && row < rowCount())
        m_undo.push(new AddCommand(this, u"Копирование позиции"_s, m_statement.at(row), row + 1));
}

void StatementModel::changeInputs(int row, const Calculation &calculation)
{
    if (row < 0 || row >= rowCount())
        return;
    const StatementPosition &before = m_statement.at(row);
    StatementPosition after = before;
    after.calculation = calculation;
    after.newer.reset(); // computed today
    m_undo.push(new EditCommand<StatementPosition>(u"Изменение исходных данных"_s, after, before,
        [this, row](const StatementPosition &p) { changePosition(row, p); }));
}

int StatementModel::changedCount() const
{
    int n = 0;
    for (int row = 0; row < rowCount(); ++row)
        n += m_statement.at(row).newer != nullptr;
    return n;
}

void StatementModel::recomputeChanged()
{
    std::vector<std::pair<int, Calculation>> records;
    for (int row = 0; row < rowCount(); ++row)
        if (const auto &newer = m_statement.at(row).newer)
            records.emplace_back(row, *newer);
    recompute(std::move(records));
}

void StatementModel::recompute(std::vector<std::pair<int, Calculation>> records)
{
    if (records.empty())
        return;
    ChangeBatch batch(this);
    m_undo.beginMacro(u"Пересчет по нынешним нормам"_s);
    for (auto &[row, record] : records) {
        const StatementPosition &before = m_statement.at(row);
        StatementPosition after = before;
        after.calculation = std::move(record);
        after.newer.reset();
        m_undo.push(new EditCommand<StatementPosition>(u"Пересчет позиции"_s, after, before,
            [this, row](const StatementPosition &p) { changePosition(row, p); }));
    }
    m_undo.endMacro();
}

void StatementModel::setJobPath(const QString &path)
{
    if (path == m_jobPath)
        return;
    m_jobPath = path;
    emit jobPathChanged();
}

void StatementModel::replaceAll(
    std::vector<StatementPosition> positions, const QString &path, JobOrder order)
{
    Statement statement;
    statement.insert(0, std::move(positions));
    statement.setOrder(std::move(order));
    replaceAll(std::move(statement), path);
}

void StatementModel::replaceAll(Statement statement, const QString &path)
{
    beginResetModel();
    std::swap(m_statement, statement);
    resetColumns();
    endResetModel();
    m_undo.clear();
    setJobPath(path);
    emit orderChanged();
    emit actualConsumptionChanged();
    emit statementChanged();
}

void StatementModel::changeOrder(const JobOrder &order, const QString &text)
{
    if (order == m_statement.order())
        return;
    m_undo.push(new EditCommand<JobOrder>(
        text, order, m_statement.order(), [this](const JobOrder &value) { setOrder(value); }));
}

void StatementModel::setOrder(const JobOrder &order)
{
    m_statement.setOrder(order);
    emit orderChanged();
}

bool StatementModel::changeActualConsumption(const QString &material, const QString &text)
{
    QString error;
    const std::optional<QString> taken = actualConsumptionFromText(text, &error);
    if (!taken) {
        emit editRefused(error);
        return false;
    }
    Statement::ActualConsumption actual = m_statement.actualConsumption();
    if (taken->isEmpty())
        actual.erase(material);
    else
        actual[material] = *taken;
    if (actual != m_statement.actualConsumption())
        m_undo.push(new EditCommand<Statement::ActualConsumption>(u"Фактический расход"_s, actual,
            m_statement.actualConsumption(),
            [this](const Statement::ActualConsumption &value) { setActualConsumption(value); }));
    return true;
}

void StatementModel::setActualConsumption(const Statement::ActualConsumption &actual)
{
    m_statement.setActualConsumption(actual);
    emit actualConsumptionChanged();
}

void StatementModel::removePositions(QList<int> rows)
{
    rows.removeIf([this](int r) { return r < 0 || r >= rowCount(); });
    if (!rows.isEmpty())
        m_undo.push(new RemoveCommand(this, std::move(rows)));
}

void StatementModel::resetColumns()
{
    m_materials = m_statement.usedMaterials();
}

StatementModel::ChangeBatch::ChangeBatch(StatementModel *model)
    : m_model(model)
{
    ++m_model->m_batchDepth;
}

StatementModel::ChangeBatch::~ChangeBatch()
{
    if (--m_model->m_batchDepth == 0)
        m_model->finishChange();
}

void StatementModel::finishChange()
{
    if (m_batchDepth > 0)
        return; // the batch's end finishes it, once
    if (materialColumnsChanged()) {
        beginResetModel();
        resetColumns();
        endResetModel();
    } else if (m_firstRenumbered < rowCount()) {
        // The numbers of the rows below a change.
        emit dataChanged(index(m_firstRenumbered, Number), index(rowCount() - 1, Number));
    }
    m_firstRenumbered = std::numeric_limits<int>::max();
    emit statementChanged();
}

void StatementModel::insertPositions(int row, std::vector<StatementPosition> positions)
{
    if (positions.empty())
        return;
    const int count = static_cast<int>(positions.size());
    beginInsertRows({}, row, row + count - 1);
    m_statement.insert(row, std::move(positions));
    endInsertRows();
    if (row + count < rowCount())
        m_firstRenumbered = std::min(m_firstRenumbered, row + count);
    finishChange();
}

std::vector<StatementPosition> StatementModel::takePositions(int row, int count)
{
    beginRemoveRows({}, row, row + count - 1);
    std::vector<StatementPosition> taken = m_statement.take(row, count);
    endRemoveRows();
    m_firstRenumbered = std::min(m_firstRenumbered, row);
    finishChange();
    return taken;
}

void StatementModel::changeName(int row, const QString &name)
{
    m_statement.setName(row, name);
    emit dataChanged(index(row, Name), index(row, Name));
    emit statementChanged();
}

void StatementModel::changeCount(int row, int count)
{
    m_statement.setCount(row, count);
    emit dataChanged(index(row, Count), index(row, columnCount() - 1));
    emit statementChanged();
}

void StatementModel::changePosition(int row, const StatementPosition &position)
{
    m_statement.replace(row, position);
    if (!materialColumnsChanged())
        emit dataChanged(index(row, Work), index(row, columnCount() - 1));
    finishChange();
}

int StatementModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_statement.size();
}

int StatementModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FirstMaterial + static_cast<int>(m_materials.size());
}

QVariant StatementModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const StatementPosition &p = m_statement.at(row);
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        const bool number = column == Number || column == Count || column >= WorkQuantity;
        return QVariant::fromValue(Qt::Alignment(
            number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
    }
    if (role == Qt::ToolTipRole && column == Number && p.newer)
        return u"Расчет по нынешним нормам дает другие числа; показаны числа из файла. "
               u"«Правка» → «Пересчитать» примет новые."_s;
    if (role == Qt::ToolTipRole && column == Inputs) {
        QStringList lines;
        for (const CalculationInput &in : p.calculation.inputs)
            lines << in.caption + u": "_s + in.text;
        return lines.join(u'\n');
    }
    if (role == Qt::ToolTipRole && column >= FirstMaterial) {
        // The figures the quantity rests on, with the set they are of.
        const QString key
            = QString::fromUtf16(materials()[m_materials.at(column - FirstMaterial)].key);
        QStringList lines;
        for (const CalculationResult &r : p.calculation.results)
            if (r.kind == ResultKind::Material && r.material == key)
                if (const NormRecord *norm = p.calculation.norms.record(p.calculation, r))
                    lines << normDescription(*norm, r.unit);
        if (!lines.isEmpty() && p.calculation.norms.kind() == NormSet::Firm)
            lines << u"Нормы: набор предприятия"_s;
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(u'\n'));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (column) {
    case Number:
        // A position whose numbers today's computation would change is marked.
        return p.newer ? QString::number(row + 1) + u" *"_s : QString::number(row + 1);
    case Work:
        return p.calculation.work;
    case Name:
        return p.name;
    case Inputs:
        return p.calculation.summary;
    case Count:
        return QString::number(p.count); // edited as text, so nothing is cut or rounded on the way
    case WorkQuantity: {
        const MaterialQuantity q = m_statement.workQuantity(row, m_separator);
        const CalculationResult *w = p.calculation.workQuantity();
        return q.text.isEmpty() || !w ? QString() : q.text + u' ' + w->unit;
    }
    default:
        return m_statement.quantity(row, m_materials.at(column - FirstMaterial), m_separator).text;
    }
}

QVariant StatementModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString::number(section + 1);
    if (section < FirstMaterial)
        return positionColumnNames().at(section);
    const Material &m = materials()[m_materials.at(section - FirstMaterial)];
    return QString::fromUtf16(m.name) + u", "_s + QString::fromUtf16(m.unit);
}

Qt::ItemFlags StatementModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Name || index.column() == Count)
        f |= Qt::ItemIsEditable;
    return f;
}

bool StatementModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const StatementPosition &p = m_statement.at(index.row());
    const int row = index.row();
    QString error;
    if (index.column() == Name) {
        const std::optional<QString> name = nameFromText(value.toString(), &error);
        if (!name) {
            emit editRefused(error);
            return false;
        }
        if (*name != p.name)
            m_undo.push(new EditCommand<QString>(u"Изменение наименования"_s, *name, p.name,
                [this, row](const QString &value) { changeName(row, value); }));
        return true;
    }
    if (index.column() == Count) {
        const std::optional<int> count = countFromText(value.toString(), &error);
        if (!count) {
            emit editRefused(error);
            return false;
        }
        if (*count != p.count)
            m_undo.push(new EditCommand<int>(u"Изменение количества"_s, *count, p.count,
                [this, row](const int &value) { changeCount(row, value); }));
        return true;
    }
    return false;
}

TotalsModel::TotalsModel(StatementModel *statement, QObject *parent)
    : QAbstractTableModel(parent)
    , m_statement(statement)
    , m_separator(decimalSeparator())
{
    connect(statement, &StatementModel::statementChanged, this, &TotalsModel::refresh);
    connect(statement, &StatementModel::orderChanged, this, &TotalsModel::refresh);
    refresh();
}

void TotalsModel::refresh()
{
    const Statement &statement = m_statement->statement();
    std::vector<MaterialQuantity> totals = statement.totals(m_separator);
    // The same materials and columns: the cells change in place, and an edit, the current cell
    // and the selection stay where they are.
    const bool sameShape = statement.order().shown == m_shown && totals.size() == m_totals.size()
        && std::equal(totals.begin(), totals.end(), m_totals.begin(),
            [](const MaterialQuantity &a, const MaterialQuantity &b) {
                return a.material == b.material;
            });
    if (!sameShape)
        beginResetModel();
    m_shown = statement.order().shown;
    m_totals = std::move(totals);
    m_orders = materialOrders(m_totals, statement.order());
    m_cost = jobCost(m_orders, statement.order().vatBasisPoints);
    if (!sameShape)
        endResetModel();
    else if (!m_totals.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit refreshed();
}

int TotalsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_totals.size());
}

int TotalsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown ? Cost + 1 : Need + 1;
}

QVariant TotalsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const MaterialOrder &o = m_orders.at(static_cast<std::size_t>(index.row()));
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(
            column >= Need ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
    if (role == Qt::ToolTipRole && (column == Price || column == Cost) && o.price) {
        QString tip = o.price->date.isValid()
            ? u"Цена от %1"_s.arg(o.price->date.toString(u"dd.MM.yyyy"_s))
            : u"Цена без даты"_s;
        if (!o.price->source.isEmpty())
            tip += u", источник: "_s + o.price->source;
        return tip;
    }
    if (role == Qt::ToolTipRole && column == Reserve)
        return u"Запас на бой и потери, %: F2, ввод числа или двойной щелчок — изменить"_s;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const ::Material &m = materials()[o.material];
    switch (column) {
    case Material:
        return QString::fromUtf16(m.name);
    case Unit:
        return QString::fromUtf16(m.unit);
    case Need:
        return o.needText;
    case Reserve:
        return percentText(o.reserveBasisPoints, m_separator);
    case ToOrder:
        return o.line.overflow && !o.line.costKopecks && !std::isfinite(o.line.toOrder)
            ? u"переполнение"_s
            : orderText(o, m_separator);
    case Price:
        return o.price ? formatKopecks(o.price->priceKopecks) : u"нет цены"_s;
    default:
        return o.line.costKopecks ? formatKopecks(*o.line.costKopecks)
            : o.line.overflow     ? u"переполнение"_s
                                  : u"нет цены"_s;
    }
}

QVariant TotalsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString::number(section + 1);
    return (totalsColumnNames() + orderColumnNames()).value(section);
}

Qt::ItemFlags TotalsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Reserve)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TotalsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != Reserve)
        return false;
    const std::optional<int> reserve = percentFromText(value.toString(), kMaxReserveBasisPoints);
    if (!reserve) {
        emit editRefused(
            u"Запас «%1» не принят: запас — число процентов от 0 до 100, не более "
            u"двух знаков после запятой (например, 5 или 2,5)."_s.arg(value.toString().left(40)));
        return false;
    }
    const MaterialOrder &o = m_orders.at(static_cast<std::size_t>(index.row()));
    JobOrder order = m_statement->statement().order();
    const QString key = QString::fromUtf16(materials()[o.material].key);
    if (*reserve == 0)
        order.reserves.erase(key);
    else
        order.reserves[key] = *reserve;
    m_statement->changeOrder(order, u"Изменение запаса"_s);
    return true;
}

QString moneyText(const OrderCost &cost, qint64 kopecks)
{
    if (cost.overflow)
        return u"переполнение"_s;
    return formatKopecks(kopecks) + u" руб."_s;
}

QString vatTitle(int vatBasisPoints, QChar separator)
{
    return u"НДС %1 %"_s.arg(percentText(vatBasisPoints, separator));
}
