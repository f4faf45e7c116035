/*
 * Sets up a registration screen by describing its select, fields, searches and grid columns to the
 * base class, then adds the date rules the description doesn't hold. On saving, the dates are
 * checked here first, and the base class gets the click when none is refused. On searching, the
 * base class supplies the condition and this class swaps the typed text for a real date. The order
 * of the AdicionaBusca calls matters, because the mask and the condition both tell the searches
 * apart by position.
 */
#include "salesforce/telas/frmCadProcessoBrisko.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/DataEdt.h"
#include "core/ui/FloatEdt.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadProcessoBrisko);

// The distinct subselect keeps a process from being repeated when the view holds the same employee
// and name more than once. Since it is an inner join, it also hides processes whose representative
// has left the view. The quoted alias "Dt. Captação" must match the grid column's name below.
TfrmCadProcessoBrisko::TfrmCadProcessoBrisko(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    // Only processes of representatives with an active career are listed.
    Descreve({"tbgProcessoBrisko", "idProcesso"}, "P.dtCaptacao, P.idProcesso",
             "select P.idProcesso, P.dtCaptacao, P.vlNegociado, P.idTipoProcesso, P.idRepresentante, P.dtPagamento,"
             "       trim(T.dsTipoProcesso) as dsTipoProcesso, trim(R.nmFuncionario) as nmFuncionario,"
             "       to_char(P.dtCaptacao, 'DD/MM/YYYY') as \"Dt. Captação\""
             "  from tbgProcessoBrisko P"
             "  join tbgTipoProcessoBrisko T on T.idTipoProcesso = P.idTipoProcesso"
             "  join (select distinct idFuncionario, nmFuncionario from dbFolha.vwCarreiraAtiva) R on R.idFuncionario = P.idRepresentante"
             " where 1 = 1");
    edtCaptacao = CampoData(QStringLiteral("dtCaptacao"), QStringLiteral("Captação"));
    edtCaptacao->setObjectName(QStringLiteral("edtCaptacao"));
    CampoDescrito(QStringLiteral("dtCaptacao")).obrigatorio = QStringLiteral("A data de captação digitada é inválida!");
    edtPagamento = CampoData(QStringLiteral("dtPagamento"), QStringLiteral("Pagamento"));
    edtPagamento->setObjectName(QStringLiteral("edtPagamento"));
    edtValor = CampoDinheiro(QStringLiteral("vlNegociado"), QStringLiteral("Valor Negociado"));
    edtValor->setObjectName(QStringLiteral("edtValor"));
    cbbTipoProcesso = CampoLista(QStringLiteral("idTipoProcesso"), QStringLiteral("Tipo de Processo"),
                                 QStringLiteral("select idTipoProcesso as chave, trim(dsTipoProcesso) as texto"
                                                "  from tbgTipoProcessoBrisko order by dsTipoProcesso"),
                                 QStringLiteral("--  Selecione o tipo de processo  --"));
    cbbTipoProcesso->setObjectName(QStringLiteral("cbbTipoProcesso"));
    CampoDescrito(QStringLiteral("idTipoProcesso")).obrigatorio = QStringLiteral("Selecione o tipo de processo.");
    cbbRepresentante = CampoLista(QStringLiteral("idRepresentante"), QStringLiteral("Representante"),
                                  QStringLiteral("select distinct idFuncionario as chave, trim(nmFuncionario) as texto"
                                                 "  from dbFolha.vwCarreiraAtiva order by texto"),
                                  QStringLiteral("--  Selecione o Representante  --"));
    cbbRepresentante->setObjectName(QStringLiteral("cbbRepresentante"));
    CampoDescrito(QStringLiteral("idRepresentante")).obrigatorio = QStringLiteral("Selecione o representante.");
    // Position 0 searches by name and binds :texto; positions 1 and 2 bind :data. A new text
    // search placed after the first would be treated as a date.
    AdicionaBusca(QStringLiteral("Representante"), QStringLiteral("R.nmFuncionario ilike :texto"));
    AdicionaBusca(QStringLiteral("Data de Captação"), QStringLiteral("P.dtCaptacao::date = cast(:data as date)"));
    AdicionaBusca(QStringLiteral("Data de Pagamento"), QStringLiteral("P.dtPagamento::date = cast(:data as date)"));
    AdicionaColunaGrade(QStringLiteral("dsTipoProcesso"), QStringLiteral("Tipo de Processo"), 250);
    AdicionaColunaGrade(QStringLiteral("nmFuncionario"), QStringLiteral("Representante"), 250);
    AdicionaColunaGrade(QStringLiteral("Dt. Captação"), QStringLiteral("Dt. Captação"), 200);
    // The date searches type a whole date.
    connect(cmbLocalizaPor, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An empty mask removes the previous one, so a name can be typed freely again.
        EdtTextoLocaliza->setInputMask(i > 0 ? QStringLiteral("!99/99/9999;1;_") : QString());
    });
}

// Other operations go straight to the base class, without the date checks.
void TfrmCadProcessoBrisko::tbtGravaClick()
{
    const TOperacao op = GetOp();
    if (op == TOperacao::i || op == TOperacao::u) {
        auto recusa = [this](const QString &mensagem, QWidget *campo) {
            Local->MSG_OK(mensagem, true);
            campo->setFocus();
        };
        if (!edtCaptacao->Data().isValid())
            return recusa(QStringLiteral("A data de captação digitada é inválida!"), edtCaptacao);
        if (!edtPagamento->Valida())
            return recusa(QStringLiteral("A data de pagamento digitada é inválida!"), edtPagamento);
        // Today comes from the server, so a wrong clock on the workstation doesn't move the limit.
        const QDate hoje = Local->DataServidor().date();
        // The comparison is strict: with a server date of 20 March, 10 March passes and 9 March is
        // refused. An empty payment date skips the limit, and a future one passes it.
        if (!edtPagamento->Vazia() && edtPagamento->Data() < hoje.addDays(-10))
            return recusa(QStringLiteral("A data não pode ser mais de 10 dias inferior à data atual!"), edtPagamento);
    }
    TfrmCad_SP::tbtGravaClick();
}

// The base class runs first because it returns the condition and may fill params; the date branch
// then corrects those params.
QString TfrmCadProcessoBrisko::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    const QString c = TfrmCad_SP::CondicaoBusca(item, texto, params);
    if (item > 0) {
        // A date that is not complete finds nothing.
        const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
        // The date conditions have no :texto, so the parameter is dropped and :data takes its
        // place.
        params.remove(QStringLiteral("texto"));
        // "05/03/2024" is bound as "2024-03-05". An invalid date is bound as null, and a
        // comparison with null is never true in SQL, so no row matches.
        params.insert(QStringLiteral("data"), d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant());
    }
    return c;
}
