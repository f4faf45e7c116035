/*
 * Describes an event-type registry in one constructor and leaves querying, saving and deleting to
 * the inherited screen. The table, its key and the three stored procedures are named first, then
 * the edit fields, the select that feeds the screen, the search choices and the grid columns.
 * Field, query and grid are tied together by column name alone, so a renamed column has to change
 * in each of them.
 */
#include "contracts/catalogo/frmCadEvento.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

QV_REGISTRA_TELA(TfrmCadEvento);

TfrmCadEvento::TfrmCadEvento(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadEvento"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("cntEvento"), QStringLiteral("idTipoEvento"), QStringLiteral("SPIcntEvento"),
                   QStringLiteral("SPUcntEvento"), QStringLiteral("SPDcntEvento"));
    EdtDsEvento = CampoTexto(QStringLiteral("dsEvento"), QStringLiteral("Descrição"));
    // The list query aliases its columns as chave and texto, as the contract type list below also
    // does.
    CmbStatus = CampoListaCadastro(QStringLiteral("idStatus"), QStringLiteral("Status"),
                                   QStringLiteral("select idStatus as chave, trim(nmStatus) as texto from cntStatus"
                                                  " order by nmStatus"),
                                   QStringLiteral("TfrmCadStatus"), QStringLiteral("NÃO ALTERAR O STATUS"));
    EdtQtDiasCarencia = CampoInteiro(QStringLiteral("qtDiasCarencia"), QStringLiteral("Qtd. Dias da Carência"));
    cmbTipoContrato = CampoListaCadastro(QStringLiteral("idTipoContrato"), QStringLiteral("Tipo de Contrato"),
                                         QStringLiteral("select idTipo as chave, trim(dsTipo) as texto"
                                                        " from cntTipoContrato order by dsTipo"),
                                         QStringLiteral("TfrmCadTipoContrato"),
                                         QStringLiteral("NÃO ALTERAR O TIPO DE CONTRATO"));
    // Left joins keep an event that has no status or contract type. With idStatus null,
    // nmStatusEvento comes out as the "NÃO ALTERAR O STATUS" text instead of an empty cell.
    SelectDescrito = QStringLiteral(
        "select E.idTipoEvento, E.dsEvento, E.qtDiasCarencia, E.idStatus, E.idTipoContrato,"
        " coalesce(S.nmStatus, 'NÃO ALTERAR O STATUS') as nmStatusEvento,"
        " coalesce(T.dsTipo, 'NÃO ALTERAR O TIPO') as dsTipoEvento"
        " from cntEvento E left join cntStatus S on S.idStatus = E.idStatus"
        " left join cntTipoContrato T on T.idTipo = E.idTipoContrato where 1 = 1");
    OrdemDescrita = QStringLiteral("E.dsEvento");
    AdicionaBuscaPorColuna(QStringLiteral("Descrição"), QStringLiteral("E.dsEvento"));
    // Searches name the joined table's column through its alias in SelectDescrito, while the grid
    // columns below name the select's output aliases.
    AdicionaBuscaPorColuna(QStringLiteral("Status"), QStringLiteral("S.nmStatus"));
    AdicionaBuscaPorColuna(QStringLiteral("Tipo de Contrato"), QStringLiteral("T.dsTipo"));
    AdicionaColunaGrade(QStringLiteral("dsEvento"), QStringLiteral("Descrição"), 190);
    AdicionaColunaGrade(QStringLiteral("nmStatusEvento"), QStringLiteral("Status"), 140);
    AdicionaColunaGrade(QStringLiteral("dsTipoEvento"), QStringLiteral("Tipo de Contrato"), 130);
    AdicionaColunaGrade(QStringLiteral("qtDiasCarencia"), QStringLiteral("Dias de Carência"), 85);
}
