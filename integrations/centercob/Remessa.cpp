#include "integrations/centercob/Remessa.h"

#include "core/db/Query.h"
#include "core/report/PortaBruta.h"

namespace centercob {

namespace {

const QString kRemetente = QStringLiteral("000909");

// Trimmed text, blanks on the right, cut to the width; control characters become blanks.
void texto(QString &r, const QString &valor, int largura)
{
    QString v = valor.trimmed();
    for (QChar &ch : v)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            ch = QLatin1Char(' ');
    r += v.left(largura).leftJustified(largura, QLatin1Char(' '));
}

// Trimmed number, zeros on the left, cut to the width (its first characters kept).
void numero(QString &r, const QString &valor, int largura)
{
    QString v = valor.trimmed();
    for (QChar &ch : v)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            ch = QLatin1Char(' ');
    r += v.left(largura).rightJustified(largura, QLatin1Char('0'));
}

void data(QString &r, const QDate &d)
{
    r += d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000");
}

void brancos(QString &r, int n) { r += QString(n, QLatin1Char(' ')); }

QString semCaracteres(QString s, const char *quais)
{
    for (const char *c = quais; *c; ++c)
        s.remove(QLatin1Char(*c));
    return s;
}

QString centavos(const util::Dinheiro &v)
{
    return QString::number(v.emCentavos());
}

void sequencia(QString &r, int seq)
{
    r.resize(kTamanhoRegistro - 6, QLatin1Char(' '));
    numero(r, QString::number(seq), 6);
}

} // namespace

QString NomeArquivoRemessa(const QDate &geracao, int nnArquivoDia)
{
    return kRemetente + QLatin1Char('_') + geracao.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_')
           + QString::number(nnArquivoDia).rightJustified(5, QLatin1Char('0')) + QStringLiteral(".txt");
}

QString RegistroHeader(const QDate &geracao, int nnArquivo)
{
    QString r;
    r.reserve(kTamanhoRegistro);
    r += QStringLiteral("A2");
    r += kRemetente;
    data(r, geracao);
    brancos(r, 970);
    numero(r, QStringLiteral("13"), 8);
    numero(r, QString::number(nnArquivo), 6);
    sequencia(r, 1);
    return r;
}

QString RegistroDetalhe(const TLinhaRemessa &l, int seq)
{
    const QString tipo = l.cdTipoCobranca.left(1);
    const bool energia = tipo == QLatin1String("E"), cartao = tipo == QLatin1String("C"), debito = tipo == QLatin1String("D");
    QString r;
    r.reserve(kTamanhoRegistro);
    r += QStringLiteral("D2");
    r += kRemetente;
    r += tipo.isEmpty() ? QStringLiteral(" ") : tipo;                          // 9
    numero(r, l.nnUnidadeConsumidora, 25);                                    // 10-34
    r += QStringLiteral("0000000000");                                        // 35-44
    texto(r, l.cdOcorrencia.left(1), 1);                                      // 45
    brancos(r, 24);                                                           // 46-69
    texto(r, l.nmCidade, 50);                                                 // 70-119
    texto(r, l.cdUF, 2);                                                      // 120-121
    numero(r, semCaracteres(l.cdCEP, "-"), 8);                                // 122-129
    numero(r, l.cdConcessionaria, 6);                                         // 130-135
    numero(r, QStringLiteral("5845"), 6);                                     // 136-141
    data(r, energia ? l.dtFaturamento : QDate());                             // 142-149
    data(r, energia ? l.dtVencimento : QDate());                              // 150-157
    r += l.flPessoaFisica ? QLatin1Char('F') : QLatin1Char('J');              // 158
    texto(r, l.nmTitularConta, 70);                                           // 159-228
    texto(r, l.nmTitularConta, 70);                                           // 229-298
    texto(r, l.nmRazaoSocial, 70);                                            // 299-368
    texto(r, semCaracteres(l.cdCPFCNPJTitular, "./-"), 15);                   // 369-383
    texto(r, semCaracteres(l.cdRGInscEst, "./-"), 20);                        // 384-403
    data(r, l.dtNascimento);                                                  // 404-411
    texto(r, l.dsEMail, 50);                                                  // 412-461
    texto(r, l.dsEndereco, 50);                                               // 462-511
    texto(r, l.nnEndereco, 6);                                                // 512-517
    texto(r, l.nmBairro, 30);                                                 // 518-547
    texto(r, l.dsComplemento, 30);                                            // 548-577
    numero(r, semCaracteres(l.dsTelefone1, "-()"), 11);                       // 578-588
    numero(r, semCaracteres(l.dsTelefone2, "-()"), 11);                       // 589-599
    const QString celular = semCaracteres(l.dsCelular, "-()");
    numero(r, celular, 11);                                                   // 600-610
    texto(r, celular.trimmed().left(7), 7);                                   // 611-617
    texto(r, l.nmPai, 50);                                                    // 618-667
    texto(r, l.nmMae, 50);                                                    // 668-717
    data(r, l.dtVencimentoPrimeira);                                          // 718-725
    numero(r, centavos(l.vlParcela), 10);                                     // 726-735
    numero(r, QString::number(l.qtParcelas), 2);                              // 736-737
    r += QStringLiteral("000000000000000000000000000000000000");              // 738-773
    texto(r, l.nnCobranca, 10);                                               // 774-783
    r += QStringLiteral("00");                                                // 784-785
    brancos(r, 100);                                                          // 786-885
    texto(r, l.nnCliente, 25);                                                // 886-910
    texto(r, debito ? l.nnAgencia : QString(), 8);                            // 911-918
    texto(r, debito ? l.nnDigitoAgencia : QString(), 3);                      // 919-921
    texto(r, debito ? l.nnConta : QString(), 12);                             // 922-933
    texto(r, debito ? l.nnDigitoConta : QString(), 3);                        // 934-936
    texto(r, debito ? l.cdOperacaoConta : QString(), 4);                      // 937-940
    r += QLatin1Char('N');                                                    // 941
    texto(r, cartao ? semCaracteres(l.nnCartaoCredito, "-") : QString(), 16); // 942-957
    brancos(r, 3);                                                            // 958-960
    texto(r, cartao ? semCaracteres(l.dsValidadeCartao, "/") : QString(), 6); // 961-966
    texto(r, cartao ? l.cdSegurancaCartao : QString(), 5);                    // 967-971
    r += debito && l.flVencimentoUtil ? QLatin1Char('S') : QLatin1Char('N');  // 972
    texto(r, debito ? QString::number(l.nnDiasUteis) : QString(), 2);         // 973-974
    sequencia(r, seq);                                                        // 975-1006
    return r;
}

QString RegistroTrailer(int qtInclusoes, const util::Dinheiro &total, int seq)
{
    QString r;
    r.reserve(kTamanhoRegistro);
    r += QLatin1Char('Z');
    numero(r, QString::number(qtInclusoes), 6);
    numero(r, centavos(total), 10);
    sequencia(r, seq);
    return r;
}

QList<TArquivoRemessa> MontaArquivosRemessa(const QList<TLinhaRemessa> &linhas)
{
    QList<TArquivoRemessa> arquivos;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const TLinhaRemessa &l = linhas[i];
        if (i == 0 || linhas[i - 1].idArquivoCobranca != l.idArquivoCobranca) {
            TArquivoRemessa a;
            a.idArquivoCobranca = l.idArquivoCobranca;
            a.nome = NomeArquivoRemessa(l.dtGeracaoArquivo.date(), l.nnArquivoDia);
            a.registros << RegistroHeader(l.dtGeracaoArquivo.date(), l.nnArquivo);
            arquivos << a;
        }
        TArquivoRemessa &a = arquivos.last();
        a.registros << RegistroDetalhe(l, int(a.registros.size()) + 1);
        if (l.cdOcorrencia.trimmed() == QLatin1String("I")) {
            ++a.qtInclusoes;
            a.total += l.vlParcela;
        }
        if (i + 1 == linhas.size() || linhas[i + 1].idArquivoCobranca != l.idArquivoCobranca)
            a.registros << RegistroTrailer(a.qtInclusoes, a.total, int(a.registros.size()) + 1);
    }
    return arquivos;
}

QByteArray ConteudoArquivo(const TArquivoRemessa &a)
{
    QByteArray out;
    out.reserve(a.registros.size() * (kTamanhoRegistro + 2));
    for (const QString &r : a.registros) {
        report::AcrescentaWindows1252(out, r);
        out.append("\r\n", 2);
    }
    return out;
}

QList<TLinhaRemessa> LinhasDaConsulta(db::Query &q)
{
    QList<TLinhaRemessa> out;
    out.reserve(q.recordCount());
    auto s = [&q](const char *c) { return q.fieldByName(QLatin1String(c)).asString(); };
    auto d = [&q](const char *c) { return q.fieldByName(QLatin1String(c)).asDate(); };
    for (q.first(); !q.eof(); q.next()) {
        TLinhaRemessa l;
        l.idArquivoCobranca = q.fieldByName(QStringLiteral("idArquivoCobranca")).asInteger();
        l.nnArquivo = q.fieldByName(QStringLiteral("nnArquivo")).asInteger();
        l.nnArquivoDia = q.fieldByName(QStringLiteral("nnArquivoDia")).asInteger();
        l.dtGeracaoArquivo = q.fieldByName(QStringLiteral("dtGeracaoArquivo")).asDateTime();
        l.cdOcorrencia = s("cdOcorrenciaArquivo").trimmed();
        l.cdTipoCobranca = s("cdTipoCobranca");
        l.nnUnidadeConsumidora = s("nnUnidadeConsumidora");
        l.dtFaturamento = d("dtFaturamento");
        l.dtVencimento = d("dtVencimento");
        l.flPessoaFisica = q.fieldByName(QStringLiteral("flPessoaFisica")).asBoolean();
        l.nmTitularConta = s("nmTitularConta");
        l.nmRazaoSocial = s("nmRazaoSocial");
        l.cdCPFCNPJTitular = s("cdCPFCNPJTitular");
        l.cdRGInscEst = s("cdRGInscEst");
        l.dtNascimento = d("dtNascimento");
        l.dsEMail = s("dsEMail");
        l.dsEndereco = s("dsEndereco");
        l.nnEndereco = s("nnEndereco");
        l.nmBairro = s("nmBairro");
        l.nmCidade = s("nmCidade");
        l.cdUF = s("cdUF");
        l.cdCEP = s("cdCEP");
        l.cdConcessionaria = s("cdConcessionaria");
        l.dsComplemento = s("dsComplemento");
        l.dsTelefone1 = s("dsTelefone1");
        l.dsTelefone2 = s("dsTelefone2");
        l.dsCelular = s("dsCelular");
        l.nmPai = s("nmPai");
        l.nmMae = s("nmMae");
        l.dtVencimentoPrimeira = d("dtVencimentoPrimeira");
        l.vlParcela = util::Dinheiro::deVariant(q.fieldByName(QStringLiteral("vlParcela")).value());
        l.qtParcelas = q.fieldByName(QStringLiteral("qtParcelas")).asInteger();
        l.nnCobranca = s("nnCobranca");
        l.nnCliente = s("nnCliente");
        l.nnAgencia = s("nnAgencia");
        l.nnDigitoAgencia = s("nnDigitoAgencia");
        l.nnConta = s("nnConta");
        l.nnDigitoConta = s("nnDigitoConta");
        l.cdOperacaoConta = s("cdOperacaoConta");
        l.nnCartaoCredito = s("nnCartaoCredito");
        l.cdSegurancaCartao = s("cdSegurancaCartao");
        l.dsValidadeCartao = s("dsValidadeCartao");
        l.flVencimentoUtil = q.fieldByName(QStringLiteral("flVencimentoUtil")).asBoolean();
        l.nnDiasUteis = q.fieldByName(QStringLiteral("nnDiasUteis")).asInteger();
        out << l;
    }
    return out;
}

} // namespace centercob
