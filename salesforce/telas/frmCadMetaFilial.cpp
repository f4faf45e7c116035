/*
 * Registers yearly goals per branch and keeps the counter and commercial shares adding up to the
 * total while the user types. The constructor describes the fields and then links each pair of
 * shares in both directions through textChanged, leaving the arithmetic to the metas functions.
 * Searching by year goes through CondicaoBusca, which swaps the text parameter for an integer one.
 */
#include "salesforce/telas/frmCadMetaFilial.h"
#include "salesforce/metas/Metas.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/IntegerEdt.h"

#include <QComboBox>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadMetaFilial);

namespace {

// Each share changed sets its partner (writing an unchanged text raises no change, so nothing bounces).
void LigaQuantidades(TIntegerEdt *total, TIntegerEdt *parte, TIntegerEdt *parceiro)
{
    // The total is read at the moment a share changes. With a total of 100, typing 60 sets the
    // partner to 40; the partner's own signal then works out 60 again, which is already there, and
    // the chain ends. The partner is the connection's context object, so the link ends with it.
    QObject::connect(parte, &QLineEdit::textChanged, parceiro, [=] {
        parceiro->setValor(metas::ParceiroQuantidade(total->Valor(), parte->Valor()));
    });
}

// Works like LigaQuantidades, but the subtraction is done in util::Dinheiro rather than on
// doubles: a total of 1000.00 and a share of 250.50 leave 749.50.
void LigaValores(TFloatEdt *total, TFloatEdt *parte, TFloatEdt *parceiro)
{
    QObject::connect(parte, &QLineEdit::textChanged, parceiro, [=] {
        parceiro->setValor(metas::ParceiroValor(util::Dinheiro::deDouble(total->Valor()),
                                                util::Dinheiro::deDouble(parte->Valor())).paraDouble());
    });
}

} // namespace

TfrmCadMetaFilial::TfrmCadMetaFilial(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    // Year, quantity and value are selected twice: under the column name for the edit fields and
    // under a heading alias for the grid.
    Descreve({"tbgMetaFilial", "idMeta"}, "F.nmFilial, M.nnAno",
             "select M.idMeta, trim(F.nmFilial) as \"Filial\", M.nnAno, M.nnAno as \"Ano\", M.qtMeta, M.qtMeta as \"Quantidade\","
             "       M.vlMeta, M.vlMeta as \"Valor\", M.idFilial, M.vlMetaBalcao, M.qtMetaBalcao, M.vlMetaComercial, M.qtMetaComercial"
             "  from tbgMetaFilial M join tbgFilial F on F.idFilial = M.idFilial where 1 = 1");
    LimiteDescrito = 0;
    FiltraSempre = true;
    cbbFilial = CampoLista(QStringLiteral("idFilial"), QStringLiteral("Filial"),
                           QStringLiteral("select idFilial as chave, trim(nmFilial) as texto from tbgFilial order by nmFilial"));
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    CampoDescrito(QStringLiteral("idFilial")).obrigatorio = QStringLiteral("Selecione a filial da meta.");
    edtAno = CampoNumero(QStringLiteral("nnAno"), QStringLiteral("Ano"));
    edtQuantidade = CampoNumero(QStringLiteral("qtMeta"), QStringLiteral("Quantidade"));
    edtValor = CampoDinheiro(QStringLiteral("vlMeta"), QStringLiteral("Valor"));
    edtQtdBalcao = CampoNumero(QStringLiteral("qtMetaBalcao"), QStringLiteral("Balcão - Quantidade"));
    edtVlBalcao = CampoDinheiro(QStringLiteral("vlMetaBalcao"), QStringLiteral("Balcão - Valor"));
    edtQtdComercial = CampoNumero(QStringLiteral("qtMetaComercial"), QStringLiteral("Comercial - Quantidade"));
    edtVlComercial = CampoDinheiro(QStringLiteral("vlMetaComercial"), QStringLiteral("Comercial - Valor"));
    edtAno->setObjectName(QStringLiteral("edtAno"));
    edtQuantidade->setObjectName(QStringLiteral("edtQuantidade"));
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtQtdBalcao->setObjectName(QStringLiteral("edtQtdBalcao"));
    edtVlBalcao->setObjectName(QStringLiteral("edtVlBalcao"));
    edtQtdComercial->setObjectName(QStringLiteral("edtQtdComercial"));
    edtVlComercial->setObjectName(QStringLiteral("edtVlComercial"));
    // The links need the edits already created. Only the shares are watched, so changing a total
    // alone does not move them until one share is edited.
    LigaQuantidades(edtQuantidade, edtQtdBalcao, edtQtdComercial);
    LigaQuantidades(edtQuantidade, edtQtdComercial, edtQtdBalcao);
    LigaValores(edtValor, edtVlBalcao, edtVlComercial);
    LigaValores(edtValor, edtVlComercial, edtVlBalcao);
    AdicionaBuscaPorColuna(QStringLiteral("Nome"), QStringLiteral("F.nmFilial"));
    // This is search number 1, counted from 0, and CondicaoBusca relies on that position.
    AdicionaBusca(QStringLiteral("Ano"), QStringLiteral("M.nnAno = cast(:ano as integer)"));
    AdicionaColunaGrade(QStringLiteral("Filial"), QStringLiteral("Filial"), 300);
    AdicionaColunaGrade(QStringLiteral("Ano"), QStringLiteral("Ano"), 60);
    AdicionaColunaGrade(QStringLiteral("Quantidade"), QStringLiteral("Quantidade"), 90);
    AdicionaColunaGrade(QStringLiteral("Valor"), QStringLiteral("Valor"), 110);
}

QString TfrmCadMetaFilial::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    const QString c = TfrmCad_SP::CondicaoBusca(item, texto, params);
    if (item == 1) {
        // A year that is not a whole number finds nothing.
        bool ok = false;
        const int ano = texto.trimmed().toInt(&ok);
        // The year condition has no :texto, so that parameter is taken out and :ano put in its
        // place.
        params.remove(QStringLiteral("texto"));
        // "2024" binds 2024, while "20x4" binds null; a comparison with null is not true for any
        // row.
        params.insert(QStringLiteral("ano"), ok ? QVariant(ano) : QVariant());
    }
    return c;
}
