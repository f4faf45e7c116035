/*
 * Builds two twin registry screens from one shared constructor, which takes the table, key, name
 * and points columns as strings and derives the query, fields, searches and grid from them. The
 * two subclasses only supply those names and then apply their metadata. A search starts in
 * btnLocalizaClick, which turns away blank text, and takes its condition from CondicaoBusca, which
 * binds the text as a prefix pattern.
 */
#include "salesforce/telas/frmCadItemScore.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"
#include "core/ui/EscolhaCadastro.h"
#include "core/ui/IntegerEdt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadItemScore);
QV_REGISTRA_TELA(TfrmCadAtividadeScore);

TfrmCadDetalheScore::TfrmCadDetalheScore(const QString &tabela, const QString &chave, const QString &nome,
                                         const QString &rotuloNome, const QString &numero, const QString &rotuloNumero,
                                         const QString &colunaNumero, QWidget *parent)
    : TfrmCad_SP(parent)
{
    DescreveTabela(tabela, chave);
    DirecaoChaveInclusao = db::ParamDir::InOut;
    // The four placeholders are filled by one arg call, so text put in for one is not scanned
    // again for the next. For items it gives "select D.idItem, D.nmItem, ... D.qtPontoLimite ...
    // from scoItem D". The join is an inner one, so a row without a matching score type does not
    // show.
    SelectDescrito = QStringLiteral(
        "select D.%1, D.%2, D.flDesativado, D.%3, D.idTipoScore, trim(T.nmTipoScore) as nmTipoScore,"
        "       case when D.flDesativado then 'Sim' else 'Não' end as \"Desativado\""
        "  from %4 D join scoTipoScore T on T.idTipoScore = D.idTipoScore where 1 = 1")
                         .arg(chave, nome, numero, tabela);
    OrdemDescrita = QStringLiteral("D.") + nome;
    LimiteDescrito = 0;
    escTipoScore = CampoEscolha(QStringLiteral("idTipoScore"), QStringLiteral("Tipo de Score*"), QStringLiteral("TfrmCadTipoScore"),
                                QStringLiteral("select trim(nmTipoScore) as texto from scoTipoScore where idTipoScore = :chave"));
    CampoDescrito(QStringLiteral("idTipoScore")).obrigatorio = QStringLiteral("Informe um Tipo de Score!");
    edtNome = CampoTexto(nome, rotuloNome);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    CampoDescrito(nome).obrigatorio = QStringLiteral("Informe o nome do %1!").arg(rotuloNome);
    CampoDescrito(nome).apara = true;
    edtPonto = CampoNumero(numero, rotuloNumero);
    edtPonto->setObjectName(QStringLiteral("edtPonto"));
    chkDesativado = CampoMarca(QStringLiteral("flDesativado"), QStringLiteral("Desativado"));
    chkDesativado->setObjectName(QStringLiteral("chkDesativado"));
    // Both searches use the same :texto parameter, which CondicaoBusca fills.
    AdicionaBusca(rotuloNome, QStringLiteral("D.%1 ilike :texto").arg(nome));
    AdicionaBusca(QStringLiteral("Tipo Score"), QStringLiteral("T.nmTipoScore ilike :texto"));
    AdicionaColunaGrade(nome, rotuloNome, 250);
    AdicionaColunaGrade(QStringLiteral("nmTipoScore"), QStringLiteral("Tipo de Score"), 250);
    AdicionaColunaGrade(numero, colunaNumero, 80);
    AdicionaColunaGrade(QStringLiteral("Desativado"), QStringLiteral("Desativado"), 80);
}

QString TfrmCadDetalheScore::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    const QString c = TfrmCad_SP::CondicaoBusca(item, texto, params);
    // Must follow the base call: insert replaces a value already held under "texto", so this
    // pattern is the one that stays. Typing "abc" binds "abc%".
    params.insert(QStringLiteral("texto"), db::EscapaLike(texto) + QLatin1Char('%'));
    return c;
}

void TfrmCadDetalheScore::btnLocalizaClick()
{
    // Text made only of spaces counts as blank; the base search does not run and the focus goes
    // back to the box.
    if (EdtTextoLocaliza->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o que desejar pesquisar."));
        EdtTextoLocaliza->setFocus();
        return;
    }
    TfrmCad_SP::btnLocalizaClick();
}

TfrmCadItemScore::TfrmCadItemScore(QWidget *parent)
    : TfrmCadDetalheScore(QStringLiteral("scoItem"), QStringLiteral("idItem"), QStringLiteral("nmItem"), QStringLiteral("Item"),
                          QStringLiteral("qtPontoLimite"), QStringLiteral("Qtd. Ponto Limite"), QStringLiteral("Ponto Limite"), parent)
{
    setObjectName(QStringLiteral("frmCadItemScore"));
    // Comes last, when the base constructor has created the fields and the object name is set.
    AplicaMetadados(this);
}

TfrmCadAtividadeScore::TfrmCadAtividadeScore(QWidget *parent)
    : TfrmCadDetalheScore(QStringLiteral("scoAtividade"), QStringLiteral("idAtividade"), QStringLiteral("nmAtividade"),
                          QStringLiteral("Atividade"), QStringLiteral("qtPonto"), QStringLiteral("Qtd. Ponto"), QStringLiteral("Ponto"),
                          parent)
{
    setObjectName(QStringLiteral("frmCadAtividadeScore"));
    AplicaMetadados(this);
}
