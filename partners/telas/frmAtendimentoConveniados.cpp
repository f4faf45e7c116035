/*
 * Finds partner cards by speciality and city. The base screen calls MontaFiltros on its first show
 * to fill the tree; a node double-clicked there becomes an entry of lsvFiltros holding its id and
 * its field name. MontaLista then reads those entries back, splits them by field into two id lists
 * and draws one card for each result.
 */
#include "partners/telas/frmAtendimentoConveniados.h"
#include "partners/convenios/AtendimentoConveniados.h"

#include "core/Telas.h"
#include "partners/telas/CartaoAtendimento.h"

#include <QListWidget>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmAtendimentoConveniados);

// The filters' fields: "E.idEspecialidade" or "V.idCidade".
TfrmAtendimentoConveniados::TfrmAtendimentoConveniados(QWidget *parent)
    : TfrmAtendimentoPAI({"frmAtendimentoConveniados", QStringLiteral("Atendimento - Conveniados"), QStringLiteral("Atendimento-Conveniados"),
                          QStringLiteral("Lista de Conveniados:"), 80},
                         parent)
{
    AplicaMetadadosDaConsulta();
    lsvLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TfrmAtendimentoConveniados::MontaFiltros()
{
    trvFiltros->clear();
    FilhosDaConsulta(RaizDeFiltro(QStringLiteral("Especialidade")), QStringLiteral("E.idEspecialidade"),
                     QStringLiteral("select idEspecialidade, nmEspecialidade from conEspecialidade order by nmEspecialidade"), true);
    // The cities come from the partners' own addresses, so a city without a partner address is not
    // offered; distinct folds the many addresses of one city into one node.
    FilhosDaConsulta(RaizDeFiltro(QStringLiteral("Cidade")), QStringLiteral("V.idCidade"),
                     QStringLiteral("select distinct V.idCidade, V.nmCidade from conEnderecoConveniado N join vwEndereco V on V.idLogradouro = N.idLogradouro"
                                    " where V.idCidade is not null order by V.nmCidade, V.idCidade"),
                     true);
}

void TfrmAtendimentoConveniados::MontaLista()
{
    // Every entry filters, ticked or not: the boxes only pick what "Limpar Filtros" removes.
    QList<int> especialidades, cidades;
    for (int i = 0; i < lsvFiltros->count(); ++i) {
        // The field name alone decides the list: E.idEspecialidade goes to especialidades and
        // anything else to cidades, so a third kind of filter needs its own branch here.
        const QListWidgetItem *it = lsvFiltros->item(i);
        (it->data(kCampo).toString() == QLatin1String("E.idEspecialidade") ? especialidades : cidades)
            .append(it->data(Qt::UserRole).toInt());
    }
    lsvLista->clear();
    for (const convenios::TCartaoConveniado &c : convenios::CartoesConveniados(especialidades, cidades)) {
        auto *it = telas::NovoCartao(lsvLista, c.nmConveniado.trimmed(),
                                     {convenios::LinhaEspecialidade(c), convenios::LinhaEndereco(c), convenios::LinhaTelefone(c)});
        it->setData(Qt::UserRole, c.idConveniado);
    }
}
