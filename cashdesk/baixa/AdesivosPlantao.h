#pragma once
#include "core/report/RowSource.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <utility>

// The on-call stickers a branch hands to its clients: the branches with their on-call phones, the texts
// a sticker prints and the sticker rows of a sheet. Plain logic, no windows.
namespace cashdesk {

// Every active branch by name: idFilial, nmFilial, nmFilialPlantao (its on-call branch's name, empty when
// none), cdTelefonesFilialPlantao (its on-call phones "fixed|mobile", 34 characters at most) and
// cdTelefoneGratuito.
QString SqlFiliaisPlantao();

// A free-call number as the sticker shows it: longer than 10 characters, "08001234567" reads
// "0800 123 4567"; shorter ones unchanged.
QString FormataTelefoneGratuito(const QString &numero);
// The on-call phones with their labels: "a|b" reads "Fixo: a Cel.:b".
QString TelefonesDoAdesivo(const QString &telefones);

// A branch added to the list with its number of stickers (texts as the list shows them).
struct ItemDeAdesivos {
    QString nmFilial;
    int quantidade = 0;
    QString telefones;            // as stored: "fixed|mobile"
    QString telefoneGratuito;     // formatted
};

// One sticker: the group (the branch's name), the labelled phones and the free-call number; as many per
// item as its quantity, ordered by branch name (items of one name keep their order).
struct Adesivo {
    QString nmFilialPlantao, cdTelefonesFilialPlantao, cdTelefoneGratuito;
};
QList<Adesivo> AdesivosDaLista(const QList<ItemDeAdesivos> &itens);

// The stickers as the report's dataset "Lista" reads them.
class LinhasDeAdesivos : public report::RowSource {
public:
    explicit LinhasDeAdesivos(QList<Adesivo> adesivos) : m_adesivos(std::move(adesivos)) {}
    int fieldIndex(const QString &name) override;
    bool seek(int row) override;
    int current() const override { return m_row; }
    QVariant value(int col) const override;
    int count() const { return int(m_adesivos.size()); }
private:
    QList<Adesivo> m_adesivos;
    int m_row = 0;
};

} // namespace cashdesk
